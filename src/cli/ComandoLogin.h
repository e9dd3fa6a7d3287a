#pragma once

#include "cli/Orden.h"

namespace orvendal {

// login: after a successful login, the session values, a line each, then the classroom lines,
// all in UTF-8 (and escaped on a terminal).
class ComandoLogin final : public Orden {
  public:
    ComandoLogin();
    int ejecutar(SesionCli& sesion, Flujo out, Flujo err) override;
};

}  // namespace orvendal
