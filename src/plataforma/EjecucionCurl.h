#pragma once

#include <curl/curl.h>

#include "plataforma/RecepcionCurl.h"
#include "plataforma/RecursosCurl.h"

namespace orvendal {

// One transfer on its canal, in two halves: empezar() hands it to libcurl and lets it go as far
// as it can without waiting; completar() waits for the rest.
class Ejecucion {
  public:
    explicit Ejecucion(Canal& canal) : canal_(canal) {}
    ~Ejecucion() { quitar(); }
    Ejecucion(const Ejecucion&) = delete;
    Ejecucion& operator=(const Ejecucion&) = delete;

    // With `enviar`, to a near service the request is sent before it returns: a connection made
    // at once is written to at the next turn. Without, it is connected only.
    void empezar(bool enviar);

    // Blocks until the transfer ends: in libcurl's poll, which its own timers and the sockets
    // wake, and which a stop asked for wakes at once; the limits of an attempt and the stop are
    // checked at each turn: at least once a second, and as the idle limit is met.
    CURLcode completar(const Recepcion& r);

  private:
    void avanzar();
    void quitar();

    Canal& canal_;
    int activos_ = 1;
    bool enMulti_ = false;
    CURLcode resultado_ = CURLE_OK;
};

}  // namespace orvendal
