/*
 * Gets the password from the first source that applies: the variable, piped input or a prompt.
 */
#include "cli/Clave.h"

#include <iostream>

#include "plataforma/Consola.h"
#include "plataforma/Procesos.h"

namespace orvendal {

std::optional<std::string> leerClave() {
    if (auto clave = consola::tomarVariable(kVariableClave)) return clave;
    if (!consola::esTerminal(0)) return consola::leerLinea();
    std::cerr << "Contrase\u00f1a: " << std::flush;
    auto clave = consola::leerSinEco();
    // Without echo the user's Enter does not show either.
    std::cerr << "\n";
    return clave;
}

}  // namespace orvendal
