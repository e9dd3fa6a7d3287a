#pragma once

#include <optional>
#include <string>

namespace orvendal {

// The password: ORVENDAL_CLAVE when set (then removed from the environment), else asked for
// without echo on a terminal, else one line of standard input. Nothing when there is none to read.
std::optional<std::string> leerClave();

}  // namespace orvendal
