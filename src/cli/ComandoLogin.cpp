#include "cli/ComandoLogin.h"

#include "cli/SesionCli.h"
#include "platform/Texto.h"

namespace orvendal {

void imprimirSesion(const SesionCli& s, std::ostream& out) {
    const Module1& m = s.modulo;
    auto linea = [&](const char* nombre, const std::string& valor) {
        out << nombre << "=" << texto::cp1252AUtf8(valor) << "\n";
    };
    linea("idcolegio", m.idcolegio);
    linea("anoActual", m.anoActual);
    linea("usaBoleta2", m.usaBoleta2);
    linea("usaInfoFin2", m.usaInfoFin2);
    linea("usaCertiFin2", m.usaCertiFin2);
    for (const auto& l : s.ventana.List1) out << l << "\n";
}

}  // namespace orvendal
