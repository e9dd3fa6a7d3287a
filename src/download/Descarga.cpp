#include "download/Descarga.h"

#include "download/EtapasAlumnos.h"
#include "download/EtapasSalones.h"
#include "download/descargarRecursos.h"
#include "download/downLabels.h"
#include "platform/Archivos.h"
#include "service/CarpetaHistorico.h"
#include "service/Module1.h"
#include "service/frmCargador.h"
#include "service/localizarPagina.h"
#include "service/tcAlumnos.h"
#include "service/tcMaterias.h"
#include "service/tcSalones.h"

namespace orvendal {
namespace {

// A list the run loads into a collection; a failed request loads nothing and is counted.
std::string lista(Module1& m, frmCargador& cargador, const char* script) {
    Respuesta r = cargador.conectar(m.ajustes().origenServicio + "/querys/quorvexo/" + script,
                                    "idcolegio=" + m.idcolegio + "&tipo=matrix", true);
    if (!r.fallo) return r.texto;
    m.anotar(false, r.direccion, r.motivo);
    return {};
}

}  // namespace

std::string lineaFallos(const Cuenta& c) {
    if (c.fallos.empty()) return {};
    return "Fallaron " + std::to_string(c.fallos.size()) + " de " + std::to_string(c.items) +
           " elementos; se conservan las versiones anteriores";
}

Cuenta descargarHistorico(Module1& m, tcSalones& salones, tcAlumnos& alumnos, tcMaterias& materias,
                          const std::function<void()>& cargaListaHistoricos) {
    ModeloVentana& v = m.ventana();
    for (int i : {3, 10, 8, 9}) v.Label6[static_cast<std::size_t>(i)].visible = false;
    v.barra1.visible = true;
    v.barra2.visible = true;
    v.Command3.visible = false;
    v.Command2.visible = true;
    v.Command4.visible = true;
    m.eventos();
    v.barra2.fijarMaximo(8);
    CuentaPropia cuenta(m);

    const std::filesystem::path historico = carpetaHistorico(m);
    const std::filesystem::path archivos = historico / carpeta::kArchivos;
    crearCarpetas(m, archivos);
    // Whatever an interrupted earlier run left half-written goes first.
    archivos::limpiarTemporales(historico);

    descargarRecursos(m, archivos);

    frmCargador cargador(m);
    guardarPagina(m,
                  cargador.conectar(m.ajustes().origenServicio + "/querys/quorvexo/salones.php",
                                    "idcolegio=" + m.idcolegio + "&tipo=html", true),
                  {{m.imagenesColegio(), "archivos\\images\\"}}, BloqueScripts::ninguno, historico / "index.html");

    downSalones(m, salones);
    downConsolidadoN(m, salones);
    downConsolidadoF(m, salones);

    alumnos.cargar(lista(m, cargador, "alumnos.php"));
    downInfoFinal(m, alumnos);
    downCertificado(m, alumnos);
    downHojaMat(m, alumnos);
    downInfoAlumno(m, alumnos);
    downFotosAlumno(m, alumnos);

    materias.cargar(lista(m, cargador, "materias.php"));
    downLabels(m, materias);

    if (cargaListaHistoricos) cargaListaHistoricos();
    std::string mensaje = kListoHistorico;
    if (auto linea = lineaFallos(cuenta.actual()); !linea.empty()) mensaje += "\n" + linea;
    v.mostrar(mensaje);
    return cuenta.actual();
}

}  // namespace orvendal
