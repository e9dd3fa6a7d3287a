#include "servicio/Contexto.h"

#include "plataforma/Azar.h"

namespace orvendal {

Contexto::Contexto(Ajustes a, Transporte& t, Reloj& r)
    : ajustes(std::move(a)), transporte(t), reloj(r), azar(azar::uniforme) {}

}  // namespace orvendal
