#pragma once

#include <ostream>

namespace orvendal {

class SesionCli;

// After a successful login: the session values, a line each, then the classroom lines.
void imprimirSesion(const SesionCli& sesion, std::ostream& out);

}  // namespace orvendal
