/*
 * Rebuilds and searches the student index of the archive named in the session's settings. Both
 * functions leave the work to the index code and only turn its result into lines and an exit
 * status. Results go to `out` and every remark to `err`, so piped output holds nothing but
 * results.
 */
#include "cli/ComandoIndice.h"

#include "arranque/Opciones.h"
#include "cli/SesionCli.h"
#include "historico/IndiceAlumnos.h"

namespace orvendal {

int indexar(SesionCli& s, Flujo out, Flujo err) {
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

int buscar(SesionCli& s, const std::string& texto, const std::optional<std::string>& anio, Flujo out, Flujo err) {
    auto busqueda = buscarAlumnos(s.contexto.ajustes.archivo, texto, anio);
    if (!busqueda) {
        err.flujo << paraMostrar(err, "No se pudo buscar en el \u00edndice de alumnos " + busqueda.error().que + ": " +
                                          busqueda.error().motivo)
                  << "\n";
        return arranque::kConFallos;
    }
    for (const Hallazgo& h : busqueda->hallazgos) {
        // A student without a classroom gets a placeholder, so the line keeps its four fields
        // between bars.
        out.flujo << paraMostrar(out, h.anio + " | " + (h.salon.empty() ? "(sin sal\u00f3n)" : h.salon) + " | " +
                                          h.nombre + " | " + h.id)
                  << "\n";
        for (const auto& d : h.documentos) out.flujo << "  " << paraMostrar(out, d.string()) << "\n";
    }
    // A cut list is still a success: the notice goes to `err` and the status stays kListo.
    if (busqueda->recortada)
        err.flujo << "Hay m\u00e1s coincidencias de las " << busqueda->hallazgos.size()
                  << " mostradas; precise la b\u00fasqueda\n";
    // Finding nothing gives the same status as an unreadable index; only the message tells them
    // apart.
    if (busqueda->hallazgos.empty()) {
        err.flujo << paraMostrar(err, "Ning\u00fan alumno coincide con \"" + texto + "\"") << "\n";
        return arranque::kConFallos;
    }
    return arranque::kListo;
}

}  // namespace orvendal
