/*
 * Keeps the arguments' strings alive behind a null-terminated argv, and reads standard input by
 * lines: a last line without a break still counts, and a trailing CR is dropped.
 */
#include "plataforma/Consola.h"

#include <iostream>

namespace orvendal::consola {

Argumentos::Argumentos(std::vector<std::string> argumentos) : argumentos_(std::move(argumentos)) {
    for (auto& a : argumentos_) punteros_.push_back(a.data());
    punteros_.push_back(nullptr);
}

std::optional<std::string> leerLinea() {
    std::string linea;
    if (!std::getline(std::cin, linea) && linea.empty()) return std::nullopt;
    if (!linea.empty() && linea.back() == '\r') linea.pop_back();
    return linea;
}

}  // namespace orvendal::consola
