#include "cli/ComandoLogin.h"

#include "cli/SesionCli.h"
#include "plataforma/Texto.h"

namespace orvendal {

void imprimirSesion(const SesionCli& s, const Flujo& out) {
    auto mostrar = [&](const std::string& valor) { return paraMostrar(out, texto::cp1252AUtf8(valor)); };
    auto linea = [&](const char* nombre, const std::string& valor) {
        out.flujo << nombre << "=" << mostrar(valor) << "\n";
    };
    linea("idcolegio", s.sesion.idColegio);
    linea("anoActual", s.sesion.anoActual);
    linea("usaBoleta2", s.sesion.usaBoleta2);
    linea("usaInfoFin2", s.sesion.usaInfoFin2);
    linea("usaCertiFin2", s.sesion.usaCertiFin2);
    for (const auto& l : s.salones.lineas()) out.flujo << mostrar(l) << "\n";
}

}  // namespace orvendal
