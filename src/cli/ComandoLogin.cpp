#include "cli/ComandoLogin.h"

#include "cli/SesionCli.h"
#include "platform/Texto.h"

namespace orvendal {

void imprimirSesion(const SesionCli& s, std::ostream& out) {
    auto linea = [&](const char* nombre, const std::string& valor) {
        out << nombre << "=" << texto::cp1252AUtf8(valor) << "\n";
    };
    linea("idcolegio", s.sesion.idColegio);
    linea("anoActual", s.sesion.anoActual);
    linea("usaBoleta2", s.sesion.usaBoleta2);
    linea("usaInfoFin2", s.sesion.usaInfoFin2);
    linea("usaCertiFin2", s.sesion.usaCertiFin2);
    for (const auto& l : s.salones.lineas()) out << texto::cp1252AUtf8(l) << "\n";
}

}  // namespace orvendal
