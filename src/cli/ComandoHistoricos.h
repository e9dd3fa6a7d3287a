#pragma once

#include <ostream>

namespace orvendal {

class SesionCli;

// The historics on disk: one full path a line, in name order. An archive root that cannot be
// read is said on `err`, with exit status 1; one not there yet lists nothing.
int historicos(SesionCli& sesion, std::ostream& out, std::ostream& err);

}  // namespace orvendal
