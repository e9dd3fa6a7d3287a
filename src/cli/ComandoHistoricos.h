#pragma once

#include <ostream>

namespace orvendal {

class SesionCli;

// The historics on disk: one full path a line, in name order.
int historicos(SesionCli& sesion, std::ostream& out);

}  // namespace orvendal
