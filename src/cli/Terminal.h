#pragma once

#include <ostream>
#include <string>
#include <string_view>

namespace orvendal {

// One of the CLI's output streams, whether a terminal shows it, and whether that terminal takes
// the escape sequences that redraw a line (not when TERM=dumb, nor on a Windows console that
// cannot process them).
struct Flujo {
    std::ostream& flujo;
    bool terminal = false;
    bool escapes = false;
};

// Standard output and standard error as the process has them and TERM says.
Flujo salidaEstandar();
Flujo errorEstandar();

// Text that may come from the service as `destino` must get it: on a terminal with its control
// characters escaped (texto::escaparControles), so that none can move the cursor, clear the
// screen or retitle the window; anywhere else byte for byte, as scripts read it.
std::string paraMostrar(const Flujo& destino, std::string_view texto);

}  // namespace orvendal
