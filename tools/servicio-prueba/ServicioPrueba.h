#pragma once

#include <chrono>
#include <memory>
#include <optional>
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
    std::string cliente;  // the client's address and port (a port may serve again, for a later connection)
    long conexion = 0;    // the connection it came on, numbered as the service accepted them
    // When it was received, and when its reply was handed over to be written; none while it is
    // answered.
    std::chrono::steady_clock::time_point recibida{};
    std::optional<std::chrono::steady_clock::time_point> respondida{};
};

// The most connections that were open at once among those `registro` came on, each taken as open
// from its first request's arrival to its last reply's handing over: what a client kept open was
// at least that.
int conexionesALaVez(const std::vector<Peticion>& registro);

// What a service over https presents: PEM files of its certificate (its chain after it) and key.
struct Tls {
    std::string certificado, clave;
    bool soloTls12 = false;  // as an older service: no TLS 1.3
};

// The TLS handshakes a service over https began and completed, and how many resumed a session.
struct ApretonesTls {
    long empezados = 0;
    long completos = 0;
    long reanudados = 0;
};

// The substitute of the school-management service, on 127.0.0.1 (or an address given) only.
// With `tls` it serves https, and writes its own origin in pages and answers with the scheme it
// serves.
class ServicioPrueba {
  public:
    explicit ServicioPrueba(Escuela escuela = escuelaMuestra(), std::optional<Tls> tls = std::nullopt);
    ~ServicioPrueba();
    ServicioPrueba(const ServicioPrueba&) = delete;
    ServicioPrueba& operator=(const ServicioPrueba&) = delete;

    // Binds direccion:puerto (0: a free one) and serves on a thread of its own; gives the port, or
    // -1 (also when the certificate or key cannot be used).
    int iniciar(int puerto = 0, const std::string& direccion = "127.0.0.1");
    // Binds as iniciar() does and serves on the calling thread until detener(); gives the port, or -1.
    int servir(int puerto = 0, const std::string& direccion = "127.0.0.1");
    void detener();

    int puerto() const;
    std::string origen() const;  // "http://127.0.0.1:PORT", or https
    ApretonesTls apretones() const;

    // Lets a client keep its connection for more requests (by default each reply closes it).
    void permitirPersistentes();

    void fallar(const std::string& ruta, Falla falla);
    void limpiarFallas();
    std::vector<Peticion> registro() const;
    void limpiarRegistro();

  private:
    int enlazar(int puerto, const std::string& direccion);
    // The routes tests steer it by: /__prueba/registro, limpiar, falla and tls.
    void agregarControles();

    struct Estado;
    std::unique_ptr<Estado> estado_;
    std::unique_ptr<httplib::Server> servidor_;
    std::string esquema_ = "http", direccion_ = "127.0.0.1";
    std::thread hilo_;
};

}  // namespace orvendal::prueba
