// The classroom id read from a classroom list line: no overflow, and the same number a plain reading gives;
// and a classroom chosen as a value asks for the number its line gives.
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

#include "impresion/LineaSalon.h"
#include "plataforma/Texto.h"
#include "servicio/Salones.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    const std::string linea(reinterpret_cast<const char*>(datos), largo);
    const long long salon = orvendal::leerSalon(linea);
    // The reference: the digits after blanks and an optional sign, blanks between digits skipped.
    std::string digitos;
    std::size_t i = 0;
    auto blanco = [&](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (i < linea.size() && blanco(linea[i])) ++i;
    bool negativo = i < linea.size() && linea[i] == '-';
    if (i < linea.size() && (linea[i] == '-' || linea[i] == '+')) ++i;
    for (; i < linea.size(); ++i) {
        if (blanco(linea[i])) continue;
        if (linea[i] < '0' || linea[i] > '9') break;
        digitos += linea[i];
    }
    long double esperado = 0;
    for (char d : digitos) esperado = esperado * 10 + (d - '0');
    const long double maximo = static_cast<long double>(std::numeric_limits<long long>::max());
    if (esperado >= maximo) {
        if (salon != (negativo ? -std::numeric_limits<long long>::max() : std::numeric_limits<long long>::max()))
            std::abort();
    } else if (static_cast<long double>(negativo ? -salon : salon) != esperado) {
        std::abort();
    }
    // The input as the id the service sent: its line and its value give the same classroom.
    const orvendal::Salon salonValor{orvendal::texto::quitarSaltos(linea), "Salon"};
    if (orvendal::numeroSalon(salonValor) != orvendal::leerSalon(linea + "   : Salon")) std::abort();
    return 0;
}
