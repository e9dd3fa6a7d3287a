#include "cli/ComandoDescargar.h"

#include "cli/Progreso.h"
#include "cli/SesionCli.h"
#include "download/Descarga.h"
#include "download/Etapa.h"
#include "service/CarpetaHistorico.h"
#include "service/Historicos.h"
#include "service/tcMaterias.h"

namespace orvendal {

int descargar(SesionCli& s, std::ostream& out, std::ostream& err, bool terminal) {
    Progreso progreso(err, terminal, s.ventana);
    s.ventana.hacerEventos = [&] { progreso.mostrar(s.ventana); };
    s.ventana.mensaje = [&](const std::string& texto) {
        progreso.terminar();
        out << texto << "\n";
    };
    enlazarProgreso(s.modulo, s.salones, s.alumnos);
    tcMaterias materias([&] { s.modulo.eventos(); });
    const Cuenta cuenta =
        descargarHistorico(s.modulo, s.salones, s.alumnos, materias, [&] { cargaListaHistoricos(s.modulo); });
    out << carpetaHistorico(s.modulo).string() << "\n";
    for (const auto& f : cuenta.fallos) err << "fallo: " << f.que << " (" << f.motivo << ")\n";
    return cuenta.fallos.empty() ? kListo : kConFallos;
}

}  // namespace orvendal
