#include "cli/ComandoHistoricos.h"

#include "arranque/Opciones.h"
#include "cli/SesionCli.h"
#include "historico/Historicos.h"

namespace orvendal {

int historicos(SesionCli& s, Flujo out, Flujo err) {
    auto lista = listarHistoricos(s.contexto.ajustes.archivo);
    if (!lista) {
        err.flujo << paraMostrar(err, lista.error().motivo) << "\n";
        return arranque::kConFallos;
    }
    for (const auto& h : lista.valor()) out.flujo << paraMostrar(out, h.string()) << "\n";
    return arranque::kListo;
}

}  // namespace orvendal
