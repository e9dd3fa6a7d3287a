/*
 * Looks papers up in kPapeles by exact name or by near size.
 */
#include "impresion/Papel.h"

#include <cmath>

namespace orvendal {

std::optional<Papel> papelPorNombre(std::string_view nombre) {
    for (const Papel& p : kPapeles)
        if (nombre == p.nombre) return p;
    return std::nullopt;
}

Papel papelDeMedidas(int anchoCentesimas, int altoCentesimas) {
    const double ancho = anchoCentesimas / 100.0, alto = altoCentesimas / 100.0;
    // Both sides must differ by under 1 mm: 21600 x 27900 still gives carta.
    for (const Papel& p : kPapeles)
        if (std::fabs(p.anchoMm - ancho) < 1 && std::fabs(p.altoMm - alto) < 1) return p;
    return {"", ancho, alto, ""};
}

}  // namespace orvendal
