#include "cli/Terminal.h"

#include <unistd.h>

#include <cstdlib>
#include <iostream>

#include "platform/Texto.h"

namespace orvendal {

namespace {

Flujo flujo(std::ostream& destino, int descriptor) {
    const bool terminal = ::isatty(descriptor) == 1;
    const char* tipo = std::getenv("TERM");
    return {destino, terminal, terminal && !(tipo && std::string_view(tipo) == "dumb")};
}

}  // namespace

Flujo salidaEstandar() { return flujo(std::cout, STDOUT_FILENO); }

Flujo errorEstandar() { return flujo(std::cerr, STDERR_FILENO); }

std::string paraMostrar(const Flujo& destino, std::string_view texto) {
    return destino.terminal ? texto::escaparControles(texto) : std::string(texto);
}

}  // namespace orvendal
