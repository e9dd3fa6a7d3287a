/*
 * Finds out what a standard stream's terminal can do, so that paraMostrar escapes text only where
 * a terminal shows it.
 */
#include "cli/Terminal.h"

#include <cstdlib>
#include <iostream>

#include "plataforma/Consola.h"
#include "plataforma/Texto.h"

namespace orvendal {

namespace {

Flujo flujo(std::ostream& destino, int descriptor) {
    const bool terminal = consola::esTerminal(descriptor);
    // Null when TERM is unset, hence the test before the comparison. TERM=dumb turns off `escapes`
    // but leaves `terminal` true.
    const char* tipo = std::getenv("TERM");
    return {destino, terminal,
            terminal && consola::admiteEscapes(descriptor) && !(tipo && std::string_view(tipo) == "dumb")};
}

}  // namespace

Flujo salidaEstandar() { return flujo(std::cout, 1); }

Flujo errorEstandar() { return flujo(std::cerr, 2); }

std::string paraMostrar(const Flujo& destino, std::string_view texto) {
    return destino.terminal ? texto::escaparControles(texto) : std::string(texto);
}

}  // namespace orvendal
