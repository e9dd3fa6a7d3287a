#include "cli/Clave.h"

#include <iostream>

#include "platform/Consola.h"
#include "platform/Procesos.h"

namespace orvendal {
namespace {

std::optional<std::string> leerLinea() {
    std::string linea;
    if (!std::getline(std::cin, linea) && linea.empty()) return std::nullopt;
    if (!linea.empty() && linea.back() == '\r') linea.pop_back();
    return linea;
}

}  // namespace

std::optional<std::string> leerClave() {
    if (auto clave = consola::tomarVariable(kVariableClave)) return clave;
    if (!consola::esTerminal(0)) return leerLinea();
    std::cerr << "Contrase\u00f1a: " << std::flush;
    auto clave = consola::leerSinEco();
    std::cerr << "\n";
    return clave;
}

}  // namespace orvendal
