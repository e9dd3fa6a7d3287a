/*
 * Prints the paths listarHistoricos finds under the archive root, in the order it gives them. The
 * work is local, so the order registers as one without a login, and an empty list still ends with
 * kListo.
 */
#include "cli/ComandoHistoricos.h"

#include "arranque/Convenciones.h"
#include "cli/SesionCli.h"
#include "historico/Historicos.h"

namespace orvendal {

ComandoHistoricos::ComandoHistoricos()
    : Orden("historicos", "Lista los hist\u00f3ricos guardados en el archivo", false) {}

int ComandoHistoricos::ejecutar(SesionCli& s, Flujo out, Flujo err) {
    auto lista = listarHistoricos(s.contexto.ajustes.archivo);
    if (!lista) {
        err.flujo << paraMostrar(err, lista.error().motivo) << "\n";
        return arranque::kConFallos;
    }
    for (const auto& h : lista.valor()) out.flujo << paraMostrar(out, h.string()) << "\n";
    return arranque::kListo;
}

}  // namespace orvendal
