/*
 * Resolves the name to a folder under the archive root, has exportarHistorico write the zip and
 * reports the number of files.
 */
#include "cli/ComandoExportar.h"

#include "arranque/Convenciones.h"
#include "cli/ComandoVerificar.h"
#include "cli/SesionCli.h"
#include "historico/Exportacion.h"

namespace orvendal {

ComandoExportar::ComandoExportar()
    : Orden("exportar", "Copia un hist\u00f3rico con su registro en un archivo zip", false) {}

void ComandoExportar::declarar(CLI::App& sub) {
    sub.add_option("historico", historico_, "Hist\u00f3rico (nombre en el archivo o carpeta)")->required();
    sub.add_option("zip", zip_, "Archivo .zip que se escribe")->required();
}

int ComandoExportar::ejecutar(SesionCli& s, Flujo out, Flujo err) {
    // Resolved first so that a refusal can show the folder actually used and not just the word
    // typed.
    const auto carpeta = historicoNombrado(s.contexto.ajustes.archivo, historico_);
    auto hecho = exportarHistorico(carpeta, zip_);
    if (!hecho) {
        // Carries both the item that failed and the reason, since the item may be something other
        // than the historic's folder.
        err.flujo << paraMostrar(err, "No se pudo exportar el hist\u00f3rico " + carpeta.string() + ": " +
                                          hecho.error().que + ": " + hecho.error().motivo)
                  << "\n";
        return arranque::kConFallos;
    }
    out.flujo << paraMostrar(out, zip_) << ": " << hecho->archivos << " archivos\n";
    return arranque::kListo;
}

}  // namespace orvendal
