#pragma once

#include "cli/Terminal.h"

namespace orvendal {

class SesionCli;

// The historics on disk: one full path a line, in name order. An archive root that cannot be
// read is said on `err`, with exit status 1; one not there yet lists nothing.
int historicos(SesionCli& sesion, Flujo out, Flujo err);

}  // namespace orvendal
