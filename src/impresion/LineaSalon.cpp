/*
 * Builds the line that shows a classroom and reads the number at the start of such a line back,
 * with an overflow-proof parser.
 */
#include "impresion/LineaSalon.h"

#include <limits>

#include "plataforma/Texto.h"
#include "servicio/Salones.h"

namespace orvendal {
namespace {

bool esBlanco(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

std::string lineaDeSalon(const Salon& salon) { return texto::quitarSaltos(lineaSalon(salon.id, salon.nombre)); }

// The list's line goes on after the id with "   : ", where the reading stops: the id alone reads the same.
long long numeroSalon(const Salon& salon) { return leerSalon(salon.id); }

long long leerSalon(std::string_view linea) {
    std::size_t i = 0;
    auto saltarBlancos = [&] {
        while (i < linea.size() && esBlanco(linea[i])) ++i;
    };
    saltarBlancos();
    bool negativo = false;
    if (i < linea.size() && (linea[i] == '-' || linea[i] == '+')) {
        negativo = linea[i] == '-';
        ++i;
    }
    constexpr long long kMaximo = std::numeric_limits<long long>::max();
    long long valor = 0;
    // Blanks are skipped after each digit too, so "1 01 : A" reads 101 and stops at the colon.
    for (saltarBlancos(); i < linea.size() && linea[i] >= '0' && linea[i] <= '9'; ++i, saltarBlancos()) {
        int digito = linea[i] - '0';
        // The test comes before the multiplication, so nothing overflows: 922337203685477580
        // followed by 7 still fits exactly, while followed by 8 it gives kMaximo, where further
        // digits leave it.
        valor = valor > (kMaximo - digito) / 10 ? kMaximo : valor * 10 + digito;
    }
    return negativo ? -valor : valor;
}

}  // namespace orvendal
