#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/Transporte.h"
#include "service/Ajustes.h"
#include "service/ModeloVentana.h"
#include "service/Module1.h"
#include "service/tcAlumnos.h"
#include "service/tcSalones.h"

namespace orvendal {

// Exit statuses of every subcommand.
enum Salida : int { kListo = 0, kConFallos = 1, kUsoIncorrecto = 2, kLoginRechazado = 3, kSinServicio = 4 };

// What the window would hold, for a subcommand: the model, the shared module, the collections.
// Message boxes become lines on `err`.
class SesionCli {
  public:
    SesionCli(Ajustes ajustes, std::unique_ptr<Transporte> transporte, std::ostream& err);

    // Logs in as `usuario` with the password of leerClave(); an exit status other than kListo
    // when it did not succeed (its message already written).
    int iniciar(const std::string& usuario);

    std::unique_ptr<Transporte> transporte;
    ModeloVentana ventana;
    Module1 modulo;
    tcSalones salones;
    tcAlumnos alumnos;
    std::ostream& err;
};

}  // namespace orvendal
