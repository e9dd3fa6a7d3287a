/*
 * Runs one download of the historic and reports how it ended. A Tarea joins the session, the
 * progress output and the stop signal, and descargarHistorico does the work with it. A run that
 * could not begin ends with a single message, while one that ran lists its failed items one by
 * one.
 */
#include "cli/ComandoDescargar.h"

#include "arranque/Convenciones.h"
#include "cli/Progreso.h"
#include "cli/SesionCli.h"
#include "descarga/Descarga.h"
#include "descarga/Tarea.h"
#include "servicio/Alumnos.h"
#include "servicio/Materias.h"

namespace orvendal {

void escribirFallos(const std::vector<Fallo>& fallos, const Flujo& err) {
    for (const auto& f : fallos)
        err.flujo << "fallo: " << paraMostrar(err, f.que) << " (" << paraMostrar(err, f.motivo) << ")\n";
}

ComandoDescargar::ComandoDescargar()
    : Orden("descargar", "Inicia sesi\u00f3n y descarga el hist\u00f3rico del a\u00f1o actual", true) {}

void ComandoDescargar::declarar(CLI::App& sub) {
    sub.add_flag("--solo-faltantes", soloFaltantes_,
                 "Descarga solo lo que fall\u00f3 la \u00faltima vez y lo que no est\u00e1 en disco");
}

int ComandoDescargar::ejecutar(SesionCli& s, Flujo out, Flujo err) {
    ProgresoCli progreso(out, err, s.silencioso);
    Tarea tarea(s.contexto, s.sesion, progreso, s.parada);
    // Set before descargarHistorico, which receives the task with the choice already made.
    tarea.repararSoloFaltantes(soloFaltantes_);
    Alumnos alumnos;
    Materias materias;
    const auto descarga = descargarHistorico(tarea, s.salones, alumnos, materias);
    if (!descarga) {
        err.flujo << paraMostrar(err, mensajeNoEmpezada(descarga.error())) << "\n";
        return arranque::kConFallos;
    }
    const Recuento& recuento = descarga.valor();
    // The folder is printed even when some items failed; the status alone says whether the run was
    // complete.
    out.flujo << paraMostrar(out, tarea.carpetaHistorico().string()) << "\n";
    escribirFallos(recuento.fallos, err);
    return recuento.fallos.empty() ? arranque::kListo : arranque::kConFallos;
}

}  // namespace orvendal
