/*
 * Runs a whole download or repair of a historic under its lock. Folder and lock come first, since
 * failing there ends the run before any progress is shown; then the last record is read, the
 * stages run in order, and the record and index are written. Students and subjects are loaded
 * midway because later stages iterate over them. Cancellation is tested between steps, and a
 * cancelled run still goes through the closing steps, so what it stored is recorded.
 */
#include "descarga/Descarga.h"

#include "descarga/ArchivosComunes.h"
#include "descarga/CierreDescarga.h"
#include "descarga/Etapa.h"
#include "descarga/EtapasAlumnos.h"
#include "descarga/EtapasSalones.h"
#include "descarga/Etiquetas.h"
#include "plataforma/Archivos.h"
#include "plataforma/Cerrojo.h"
#include "servicio/Materias.h"

namespace orvendal {
namespace {

// A list the run loads into a collection; a failed request loads nothing and is counted.
std::string lista(Tarea& t, const char* script) {
    // Lists are asked for with tipo=matrix, while the index page below uses tipo=html. On failure
    // the caller loads an empty text, so the stages over that collection have no items.
    Respuesta r = t.cliente().consultarLista(t.origen() + "/querys/quorvexo/" + script,
                                             "idcolegio=" + t.sesion().idColegio + "&tipo=matrix");
    if (!r.fallo) return r.texto;
    t.anotar(*r.fallo);
    return {};
}

}  // namespace

std::string lineaFallos(const Recuento& c) {
    if (c.fallos.empty()) return {};
    // With 2 failures in 40 items: "Fallaron 2 de 40 elementos; se conservan las versiones
    // anteriores".
    return "Fallaron " + std::to_string(c.fallos.size()) + " de " + std::to_string(c.elementos) +
           " elementos; se conservan las versiones anteriores";
}

std::string lineaReparacion(const Recuento& c) {
    const int fallidos = static_cast<int>(c.fallos.size());
    if (c.elementos == 0) return "No faltaba nada por reparar";
    // The repaired ones are those tried less those failed: 12 tried and 2 failed gives "Se
    // repararon 10 de 12 elementos; siguen fallando 2", followed by the note on earlier versions.
    std::string linea =
        "Se repararon " + std::to_string(c.elementos - fallidos) + " de " + std::to_string(c.elementos) + " elementos";
    if (fallidos > 0)
        linea += "; siguen fallando " + std::to_string(fallidos) + " (se conservan las versiones anteriores)";
    return linea;
}

std::string mensajeNoEmpezada(const Fallo& fallo) {
    return "No se puede descargar el hist\u00f3rico en " + fallo.que + ": " + fallo.motivo;
}

Resultado<Recuento> descargarHistorico(Tarea& t, const Salones& salones, Alumnos& alumnos, Materias& materias) {
    const std::filesystem::path& historico = t.carpetaHistorico();
    // Said at once: an archive that cannot be written would otherwise fail every item in turn.
    if (auto hecha = t.historico().crearCarpetas(historico); !hecha) return hecha.error();
    // Taken once the folder exists and held by this local until the function returns, so the
    // record and the index are also written under it.
    auto cerrojo = archivos::Cerrojo::tomar(historico);
    if (!cerrojo) return cerrojo.error().fallo;

    Seguimiento& s = t.seguimiento();
    s.comenzar(Rutina::descarga, etapas::kTotal);
    s.previsto(etapas::kComunes, 3);
    for (int e : {etapas::kSalones, etapas::kConsolidadoNotas, etapas::kConsolidadoFallas})
        s.previsto(e, static_cast<int>(salones.size()));
    const std::filesystem::path archivos = t.carpetaArchivos();
    prepararCarpeta(t, archivos);
    // Whatever an interrupted earlier run left half-written goes first.
    if (cerrojo->primero()) archivos::limpiarTemporales(historico);
    t.notasJuntoAlRegistro();
    // Stays empty when the record cannot be read; pendientesDe then gives empty sets and the
    // repair goes on without them.
    std::optional<RegistroDescarga> anterior;
    // Only a repair goes by the last run's manifest; nothing goes by the files it stored.
    if (auto leido = leerRegistro(historico, t.soloFaltantes())) anterior = std::move(leido).valor();
    // Must come before the first stage, because the stages ask debeDescargar what to fetch.
    if (t.soloFaltantes()) t.pendientes(pendientesDe(anterior));

    descargarArchivosComunes(t, archivos);

    if (!t.cancelada() && t.debeDescargar(historico / "index.html"))
        (void)guardarPagina(t,
                            t.cliente().consultar(t.origen() + "/querys/quorvexo/salones.php",
                                                  "idcolegio=" + t.sesion().idColegio + "&tipo=html", true),
                            {{t.imagenesColegio(), "archivos\\images\\"}}, BloqueScripts::ninguno,
                            historico / "index.html");

    // Tested before each stage rather than once, so a stop during one keeps the next from
    // starting.
    for (auto etapa : {descargarSalones, descargarConsolidadoNotas, descargarConsolidadoFallas})
        if (!t.cancelada()) etapa(t, salones);

    if (!t.cancelada()) {
        alumnos.cargar(lista(t, "alumnos.php"));
        // The number of students is known only now, so the five stages that go through them
        // announce their items here and not at the start.
        for (int e = etapas::kInformesFinales; e <= etapas::kFotos; ++e)
            s.previsto(e, static_cast<int>(alumnos.size()));
    }
    for (auto etapa :
         {descargarInformesFinales, descargarCertificados, descargarMatriculas, descargarInfoAlumnos, descargarFotos})
        if (!t.cancelada()) etapa(t, alumnos);

    if (!t.cancelada()) {
        materias.cargar(lista(t, "materias.php"));
        s.previsto(etapas::kEtiquetas, static_cast<int>(materias.size()));
        descargarEtiquetas(t, materias);
    }
    // Stopped or not, what was stored is recorded and indexed.
    cerrarDescarga(t, anterior, alumnos);

    // Closed after cerrarDescarga, which can itself note a failure when the record or the index
    // cannot be written; closing earlier would leave that out of the message.
    const Recuento& c = t.cerrarRecuento();
    s.terminar(Rutina::descarga, c);
    if (c.cancelada) {
        s.mensaje(mensajeCancelada(kDescargaCancelada, c));
        return c;
    }
    std::string mensaje = kListoHistorico;
    // A repair gets a line even when nothing was missing; a whole run gets one only when something
    // failed.
    const std::string linea = t.soloFaltantes() ? lineaReparacion(c) : lineaFallos(c);
    if (!linea.empty()) mensaje.append("\n").append(linea);
    s.mensaje(mensaje);
    return c;
}

}  // namespace orvendal
