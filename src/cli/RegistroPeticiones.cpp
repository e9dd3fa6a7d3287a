/*
 * Builds one line from a request's method, address, outcome and duration, and flushes it at once.
 */
#include "cli/RegistroPeticiones.h"

#include <string>

namespace orvendal {

void RegistroPeticiones::peticion(const PeticionHecha& p) {
    std::string linea(p.metodo);
    linea.append(" ").append(p.direccion).append(": ");
    // A failure takes precedence over the status; with neither a failure nor a positive status the
    // line says "descargado".
    if (!p.fallo.empty())
        linea.append("fall\u00f3 (").append(p.fallo).append(")");
    else if (p.estado > 0)
        linea += std::to_string(p.estado);
    else
        linea += "descargado";
    linea.append(", ").append(std::to_string(p.duracion.count())).append(" ms");
    if (destino_.escapes) destino_.flujo << "\r\033[K";
    destino_.flujo << paraMostrar(destino_, linea) << "\n" << std::flush;
}

}  // namespace orvendal
