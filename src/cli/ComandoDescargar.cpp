#include "cli/ComandoDescargar.h"

#include "arranque/Opciones.h"
#include "cli/Progreso.h"
#include "cli/SesionCli.h"
#include "download/Descarga.h"
#include "service/Alumnos.h"
#include "service/Materias.h"
#include "service/Tarea.h"

namespace orvendal {

void escribirFallos(const Recuento& recuento, std::ostream& err) {
    for (const auto& f : recuento.fallos) err << "fallo: " << f.que << " (" << f.motivo << ")\n";
}

int descargar(SesionCli& s, std::ostream& out, std::ostream& err, bool terminal) {
    ProgresoCli progreso(out, err, terminal);
    Tarea tarea(s.contexto, s.sesion, progreso);
    Alumnos alumnos;
    Materias materias;
    const auto descarga = descargarHistorico(tarea, s.salones, alumnos, materias);
    if (!descarga) {
        err << mensajeNoEmpezada(descarga.error()) << "\n";
        return arranque::kConFallos;
    }
    const Recuento& recuento = descarga.valor();
    out << tarea.carpetaHistorico().string() << "\n";
    escribirFallos(recuento, err);
    return recuento.fallos.empty() ? arranque::kListo : arranque::kConFallos;
}

}  // namespace orvendal
