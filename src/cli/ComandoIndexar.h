#pragma once

#include "cli/Orden.h"

namespace orvendal {

// indexar: the student index made anew from every historic of the archive; says how many
// students.
class ComandoIndexar final : public Orden {
  public:
    ComandoIndexar();
    int ejecutar(SesionCli& sesion, Flujo out, Flujo err) override;
};

}  // namespace orvendal
