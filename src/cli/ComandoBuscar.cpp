/*
 * Looks up students in the index under the archive root and prints the matches. Results go to
 * `out` and notices to `err`, so redirected output holds nothing but matches and their documents.
 */
#include "cli/ComandoBuscar.h"

#include "arranque/Convenciones.h"
#include "cli/SesionCli.h"
#include "historico/IndiceAlumnos.h"

namespace orvendal {

ComandoBuscar::ComandoBuscar() : Orden("buscar", "Busca alumnos por nombre o id en todos los hist\u00f3ricos", false) {}

void ComandoBuscar::declarar(CLI::App& sub) {
    sub.add_option("texto", texto_, "Nombre o id, sin importar tildes ni may\u00fasculas")->required();
    sub.add_option("--anio", anio_, "Solo los hist\u00f3ricos de este a\u00f1o");
}

int ComandoBuscar::ejecutar(SesionCli& s, Flujo out, Flujo err) {
    auto busqueda = buscarAlumnos(s.contexto.ajustes.archivo, texto_, anio_);
    if (!busqueda) {
        err.flujo << paraMostrar(err, "No se pudo buscar en el \u00edndice de alumnos " + busqueda.error().que + ": " +
                                          busqueda.error().motivo)
                  << "\n";
        return arranque::kConFallos;
    }
    // A student with no classroom still fills the second column, as in "2023 | (sin salón) | Ana |
    // 17", so the columns keep their places.
    for (const Hallazgo& h : busqueda->hallazgos) {
        out.flujo << paraMostrar(out, h.anio + " | " + (h.salon.empty() ? "(sin sal\u00f3n)" : h.salon) + " | " +
                                          h.nombre + " | " + h.id)
                  << "\n";
        for (const auto& d : h.documentos) out.flujo << "  " << paraMostrar(out, d.string()) << "\n";
    }
    // A cut-off list is still a success: the notice goes out and the status stays kListo.
    if (busqueda->recortada)
        err.flujo << "Hay m\u00e1s coincidencias de las " << busqueda->hallazgos.size()
                  << " mostradas; precise la b\u00fasqueda\n";
    // Finding nothing gives the same status as an unreadable index; only the message tells them
    // apart.
    if (busqueda->hallazgos.empty()) {
        err.flujo << paraMostrar(err, "Ning\u00fan alumno coincide con \"" + texto_ + "\"") << "\n";
        return arranque::kConFallos;
    }
    return arranque::kListo;
}

}  // namespace orvendal
