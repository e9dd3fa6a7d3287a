#include "cli/ComandoExportar.h"

#include "arranque/Opciones.h"
#include "cli/ComandoVerificar.h"
#include "cli/SesionCli.h"
#include "historico/Exportacion.h"

namespace orvendal {

int exportar(SesionCli& s, const std::string& historico, const std::string& zip, Flujo out, Flujo err) {
    const auto carpeta = historicoNombrado(s.contexto.ajustes.archivo, historico);
    auto hecho = exportarHistorico(carpeta, zip);
    if (!hecho) {
        err.flujo << paraMostrar(err, "No se pudo exportar el hist\u00f3rico " + carpeta.string() + ": " +
                                          hecho.error().que + ": " + hecho.error().motivo)
                  << "\n";
        return arranque::kConFallos;
    }
    out.flujo << paraMostrar(out, zip) << ": " << hecho->archivos << " archivos\n";
    return arranque::kListo;
}

}  // namespace orvendal
