#include "cli/ComandoLogin.h"

#include "arranque/Convenciones.h"
#include "cli/SesionCli.h"
#include "plataforma/Texto.h"

namespace orvendal {

ComandoLogin::ComandoLogin()
    : Orden("login", "Inicia sesi\u00f3n y muestra los valores de la sesi\u00f3n y los salones", true) {}

int ComandoLogin::ejecutar(SesionCli& s, Flujo out, Flujo) {
    auto mostrar = [&](const std::string& valor) { return paraMostrar(out, texto::cp1252AUtf8(valor)); };
    auto linea = [&](const char* nombre, const std::string& valor) {
        out.flujo << nombre << "=" << mostrar(valor) << "\n";
    };
    linea("idcolegio", s.sesion.idColegio);
    linea("anoActual", s.sesion.anoActual);
    linea("usaBoleta2", s.sesion.usaBoleta2);
    linea("usaInfoFin2", s.sesion.usaInfoFin2);
    linea("usaCertiFin2", s.sesion.usaCertiFin2);
    // The list as the service sent it: every record, the id with its line break in front.
    for (const auto& l : s.salones.lineas()) out.flujo << mostrar(l) << "\n";
    return arranque::kListo;
}

}  // namespace orvendal
