#pragma once

#include <string>

#include "cli/Terminal.h"

namespace orvendal {

class SesionCli;

// The historic named (by its name in the archive or its path) as one zip file at `zip`, its
// record and manifest in it; says how many files went, or why it could not, with status 1.
int exportar(SesionCli& sesion, const std::string& historico, const std::string& zip, Flujo out, Flujo err);

}  // namespace orvendal
