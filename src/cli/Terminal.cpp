#include "cli/Terminal.h"

#include <iostream>

#include "platform/Consola.h"
#include "platform/Texto.h"

namespace orvendal {

Flujo salidaEstandar() { return {std::cout, consola::esTerminal(1)}; }

Flujo errorEstandar() { return {std::cerr, consola::esTerminal(2)}; }

std::string paraMostrar(const Flujo& destino, std::string_view texto) {
    return destino.terminal ? texto::escaparControles(texto) : std::string(texto);
}

}  // namespace orvendal
