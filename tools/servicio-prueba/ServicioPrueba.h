#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Escuela.h"

namespace httplib {
class Server;
}

namespace orvendal::prueba {

// A fault injected for a path ("/images/bg.gif"), or for every path starting with a prefix
// given with a final "*" ("/salones/*").
struct Falla {
    int estado = 0;                       // answer this status (0: the usual one)
    bool vacio = false;                   // answer an empty body
    std::chrono::milliseconds demora{0};  // wait before answering
    bool cortar = false;                  // drop the connection part way through the body
    int cortas = 0;                       // answer "NO_" to the first k requests, then as usual
    std::string cuerpo{};                 // answer this body instead
    bool goteo = false;                   // send the body one byte a second
    std::string destino{};                // with a 3xx status, the Location; a final "*" is the request's target
    std::string codificacion{};           // sent as Content-Encoding; "gzip" also gzips the body
    bool parcial = false;                 // answer 206 with the first half of the body and its Content-Range
    int rafaga = 0;                       // send the body in pieces of this many bytes,
    std::chrono::milliseconds pausa{0};   // each after this pause
};

struct Peticion {
    std::string objetivo;  // the request target as received (path and query)
    std::vector<std::pair<std::string, std::string>> cabeceras;
};

// The substitute of the school-management service, on 127.0.0.1 only.
class ServicioPrueba {
  public:
    explicit ServicioPrueba(Escuela escuela = escuelaMuestra());
    ~ServicioPrueba();
    ServicioPrueba(const ServicioPrueba&) = delete;
    ServicioPrueba& operator=(const ServicioPrueba&) = delete;

    // Binds 127.0.0.1:puerto (0: a free one) and serves on a thread of its own; gives the port, or -1.
    int iniciar(int puerto = 0);
    // Binds as iniciar() does and serves on the calling thread until detener(); gives the port, or -1.
    int servir(int puerto = 0);
    void detener();

    int puerto() const;
    std::string origen() const;  // "http://127.0.0.1:PORT"

    void fallar(const std::string& ruta, Falla falla);
    void limpiarFallas();
    std::vector<Peticion> registro() const;
    void limpiarRegistro();

  private:
    int enlazar(int puerto);

    struct Estado;
    std::unique_ptr<Estado> estado_;
    std::unique_ptr<httplib::Server> servidor_;
    std::thread hilo_;
};

}  // namespace orvendal::prueba
