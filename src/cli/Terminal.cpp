#include "cli/Terminal.h"

#include <unistd.h>

#include <iostream>

#include "platform/Texto.h"

namespace orvendal {

Flujo salidaEstandar() { return {std::cout, ::isatty(STDOUT_FILENO) == 1}; }

Flujo errorEstandar() { return {std::cerr, ::isatty(STDERR_FILENO) == 1}; }

std::string paraMostrar(const Flujo& destino, std::string_view texto) {
    return destino.terminal ? texto::escaparControles(texto) : std::string(texto);
}

}  // namespace orvendal
