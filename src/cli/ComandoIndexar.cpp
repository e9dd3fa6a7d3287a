/*
 * Rebuilds the student index from the archive the settings name, which needs no login. A failure
 * is told on `err` with what reconstruirIndice says of it and gives kConFallos; success prints the
 * count it returned.
 */
#include "cli/ComandoIndexar.h"

#include "arranque/Convenciones.h"
#include "cli/SesionCli.h"
#include "historico/IndiceAlumnos.h"

namespace orvendal {

ComandoIndexar::ComandoIndexar()
    : Orden("indexar", "Rehace el \u00edndice de alumnos con todos los hist\u00f3ricos", false) {}

int ComandoIndexar::ejecutar(SesionCli& s, Flujo out, Flujo err) {
    auto hecho = reconstruirIndice(s.contexto.ajustes.archivo);
    if (!hecho) {
        err.flujo << paraMostrar(err, "No se pudo hacer el \u00edndice de alumnos " + hecho.error().que + ": " +
                                          hecho.error().motivo)
                  << "\n";
        return arranque::kConFallos;
    }
    out.flujo << hecho.valor() << " alumnos en el \u00edndice\n";
    return arranque::kListo;
}

}  // namespace orvendal
