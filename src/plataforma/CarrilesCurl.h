#pragma once

#include <curl/curl.h>

#include <memory>
#include <optional>
#include <stop_token>
#include <vector>

#include "plataforma/ManejadoresCurl.h"
#include "plataforma/RecepcionCurl.h"
#include "plataforma/RecursosCurl.h"
#include "plataforma/TentativaCurl.h"

namespace orvendal {

// One lane of a tanda: its handle and the transfer it is making, hop by hop.
struct Carril {
    Easy easy{curl_easy_init()};
    std::optional<Pedido> pedido;
    std::optional<Saltos> saltos;
    std::optional<Recepcion> recepcion;
    std::unique_ptr<archivos::ArchivoTemporal> temporal;
    RespuestaHttp respuesta;
    Lista lista;
    bool enMulti = false;

    bool ocupado() const { return pedido.has_value(); }
};

// The lanes of a tanda on one multi handle, each making one transfer at a time and asking the
// tanda for the next once it has told the last one's end; taken out of their multi handle
// whatever way the tanda ends.
class Carriles {
  public:
    Carriles(Tanda& tanda, int cuantos, CURLM* multi, RecursosCurl& recursos, const TiemposCurl& tiempos);
    ~Carriles();
    Carriles(const Carriles&) = delete;
    Carriles& operator=(const Carriles&) = delete;

    // Until the tanda is done, or `parada` asked: then what is under way ends failed, cancelled.
    void ejecutar(std::stop_token parada);
    // Whether a transfer went on a connection kept for more, which the multi handle may hold still.
    bool guardoConexiones() const { return guardo_; }

  private:
    Carril& carril(int i) { return *todos_[static_cast<std::size_t>(i)]; }
    // Sets the lane up for its next hop and hands it to the multi handle.
    Resultado<> lanzar(Carril& c);
    // Starts the transfer `p` on the lane, or says at once why it cannot be made.
    Resultado<> empezar(Carril& c, Pedido p);
    // Each free lane asks for its next transfer; whether a lane is busy then, and one free.
    void repartir(bool& ocupado, bool& libre);
    // The lane's transfer has ended so: it is free, and the tanda told.
    void terminar(int i, Resultado<RespuestaHttp> fin);
    // How the lane's transfer ended, once its last hop has.
    Resultado<RespuestaHttp> desenlace(Carril& c, const Resultado<long>& estado);
    // Stopped: what is under way is abandoned; its lanes' temporary files go with them.
    void cancelar();
    // The multi handle failed: every transfer under way with it.
    void fallarTodos();
    // The hops libcurl has ended, each followed to its redirect or told; whether there was one.
    bool recoger();
    // The hop on `easy` ended with `codigo`.
    void concluir(CURL* easy, CURLcode codigo);
    // How long the wait may block: short with a lane free, which may be pausing; otherwise till
    // the transfers wake it, or a lane's idle limit.
    int turno(bool libre) const;

    Tanda& tanda_;
    CURLM* multi_;
    RecursosCurl& recursos_;
    const TiemposCurl& tiempos_;
    std::vector<std::unique_ptr<Carril>> todos_;
    bool guardo_ = false;
};

}  // namespace orvendal
