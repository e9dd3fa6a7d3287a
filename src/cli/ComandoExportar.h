#pragma once

#include <string>

#include "cli/Orden.h"

namespace orvendal {

// exportar HISTORICO ZIP: the historic named (by its name in the archive or its path) as one zip
// file, its record and manifest in it; says how many files went, or why it could not, with
// status 1.
class ComandoExportar final : public Orden {
  public:
    ComandoExportar();
    int ejecutar(SesionCli& sesion, Flujo out, Flujo err) override;

  protected:
    void declarar(CLI::App& sub) override;

  private:
    std::string historico_, zip_;
};

}  // namespace orvendal
