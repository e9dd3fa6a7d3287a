#pragma once

#include <optional>
#include <string>

#include "cli/Orden.h"

namespace orvendal {

// buscar TEXTO [--anio A]: the students matching the text (of that year alone when given): for
// each, a line with year, classroom, name and id, then the full path of each stored document,
// indented. 0 when any matched, 1 when none did or the index could not be read.
class ComandoBuscar final : public Orden {
  public:
    ComandoBuscar();
    int ejecutar(SesionCli& sesion, Flujo out, Flujo err) override;

  protected:
    void declarar(CLI::App& sub) override;

  private:
    std::string texto_;
    std::optional<std::string> anio_;
};

}  // namespace orvendal
