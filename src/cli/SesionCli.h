#pragma once

#include <memory>
#include <ostream>
#include <stop_token>
#include <string>

#include "plataforma/Transporte.h"
#include "servicio/Ajustes.h"
#include "servicio/Contexto.h"
#include "servicio/Salones.h"
#include "servicio/Sesion.h"

namespace orvendal {

// What a subcommand works with: the transport, the context, and once logged in the session and
// the school's classrooms. Refusals are written as lines on `err`.
class SesionCli {
  public:
    SesionCli(Ajustes ajustes, std::unique_ptr<Transporte> transporte, std::ostream& err);
    SesionCli(const SesionCli&) = delete;
    SesionCli& operator=(const SesionCli&) = delete;

    // Logs in as `usuario` with the password of leerClave(), then loads the classrooms; an exit
    // status other than kListo when it did not succeed (its message already written).
    int iniciar(const std::string& usuario);

    std::unique_ptr<Transporte> transporte;
    Contexto contexto;
    Sesion sesion;
    Salones salones;
    std::ostream& err;
    bool silencioso = false;  // no progress (-q)
    std::stop_token parada;   // Ctrl-C or SIGTERM: the routine stops and cleans up
};

}  // namespace orvendal
