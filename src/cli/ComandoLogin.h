#pragma once

#include "cli/Terminal.h"

namespace orvendal {

class SesionCli;

// After a successful login: the session values, a line each, then the classroom lines, all in
// UTF-8 (and escaped on a terminal).
void imprimirSesion(const SesionCli& sesion, const Flujo& out);

}  // namespace orvendal
