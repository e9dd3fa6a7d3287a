#pragma once

#include <functional>

#include "plataforma/Reloj.h"
#include "plataforma/Transporte.h"
#include "servicio/Ajustes.h"

namespace orvendal {

class ObservadorPeticiones;

// Work a front end queued to run between the items of a long routine (a batch asked for during a
// download), on the routine's own thread: whether some waits, and running it.
class Intercalado {
  public:
    virtual ~Intercalado() = default;
    virtual bool pendiente() const = 0;
    virtual void atender() = 0;
};

// What every routine works with for the whole life of a front end: the settings, the transport,
// the clock and the random numbers of the cache-buster. Tests replace the last three.
struct Contexto {
    Ajustes ajustes;
    Transporte& transporte;
    Reloj& reloj;
    std::function<double()> azar;
    ObservadorPeticiones* peticiones = nullptr;  // told of each request; none by default
    Intercalado* intercalado = nullptr;          // none by default

    Contexto(Ajustes a, Transporte& t, Reloj& r = relojSistema());
};

}  // namespace orvendal
