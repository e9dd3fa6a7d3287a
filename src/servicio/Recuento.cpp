#include "servicio/Recuento.h"

#include "servicio/Seguimiento.h"

namespace orvendal {

std::string sufijoProgreso(int n, int total) { return " - " + std::to_string(n) + " de " + std::to_string(total); }

std::string mensajeCancelada(const char* primera, const Recuento& c) {
    const int guardados = c.elementos - static_cast<int>(c.fallos.size());
    std::string mensaje = std::string(primera) + "\nSe guardaron " + std::to_string(guardados) +
                          (guardados == 1 ? " elemento" : " elementos") + " antes de cancelar";
    if (!c.fallos.empty()) mensaje += "; fallaron " + std::to_string(c.fallos.size());
    return mensaje;
}

}  // namespace orvendal
