#pragma once

#include "cli/Orden.h"

namespace orvendal {

// historicos: the historics on disk, one full path a line, in name order. An archive root that
// cannot be read is said on `err`, with exit status 1; one not there yet lists nothing.
class ComandoHistoricos final : public Orden {
  public:
    ComandoHistoricos();
    int ejecutar(SesionCli& sesion, Flujo out, Flujo err) override;
};

}  // namespace orvendal
