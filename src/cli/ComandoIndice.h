#pragma once

#include <optional>
#include <string>

#include "cli/Terminal.h"

namespace orvendal {

class SesionCli;

// The student index made anew from every historic of the archive; says how many students.
int indexar(SesionCli& sesion, Flujo out, Flujo err);

// The students matching `texto` (of year `anio` alone when given): for each, a line with year,
// classroom, name and id, then the full path of each stored document, indented. 0 when any
// matched, 1 when none did or the index could not be read.
int buscar(SesionCli& sesion, const std::string& texto, const std::optional<std::string>& anio, Flujo out, Flujo err);

}  // namespace orvendal
