#include "descarga/CierreDescarga.h"

#include <map>
#include <string_view>
#include <unordered_set>

#include "historico/CarpetaHistorico.h"
#include "historico/IndiceAlumnos.h"
#include "plataforma/Memoria.h"
#include "plataforma/Rutas.h"
#include "plataforma/Texto.h"
#include "plataforma/Version.h"
#include "servicio/Alumnos.h"
#include "servicio/Seguimiento.h"

namespace orvendal {

Pendientes pendientesDe(const std::optional<RegistroDescarga>& anterior) {
    Pendientes p;
    if (!anterior) return p;
    for (const auto& f : anterior->fallidos)
        if (!f.ruta.empty()) p.fallidos.insert(f.ruta);
    p.ausentes.insert(anterior->ausentes.begin(), anterior->ausentes.end());
    return p;
}

namespace {

// The run's notes into its record, read once: the stored paths (a path stored twice, as a subject
// and an area may share a label, listed once), the failures, and the files written from text
// that nothing replaced since, each as written. With `anterior`, the failures of the items this
// run did not ask again, and the files the service had not, stay.
void notasAlRegistro(Tarea& t, RegistroDescarga& r, const RegistroDescarga* anterior,
                     std::map<std::string, HuellaEscrita>& escritos) {
    std::unordered_set<std::string> intentados;
    // Views of those listed, which stay in place as the list never grows past what it reserved.
    std::unordered_set<std::string_view> listados;
    r.guardados.reserve(t.notas());
    t.recorrerNotas([&](NotaDescarga& n) {
        // Whatever else became of the file (stored another way, or kept from before), what this
        // run wrote there earlier is no longer known to be what it holds.
        if (n.escrito)
            escritos.insert_or_assign(n.ruta, *n.escrito);
        else if (!n.ruta.empty())
            escritos.erase(n.ruta);
        if (anterior && !n.ruta.empty()) intentados.insert(n.ruta);
        if (n.fallo) {
            r.fallidos.push_back({std::move(n.ruta), n.fallo->que, n.fallo->motivo});
        } else if (!n.ruta.empty() && !listados.contains(n.ruta)) {
            r.guardados.push_back(std::move(n.ruta));
            listados.insert(r.guardados.back());
        }
    });
    listados = {};
    r.ausentes = t.ausentes();
    if (!anterior) return;
    // A list that failed again kept its items from being asked: they stay failed. The lists' own
    // failures do not carry over: the repair asked them again.
    for (const auto& f : anterior->fallidos)
        if (!f.ruta.empty() && !intentados.contains(f.ruta)) r.fallidos.push_back(f);
    std::unordered_set<std::string> nuevos(r.ausentes.begin(), r.ausentes.end());
    for (const auto& a : anterior->ausentes)
        if (!intentados.contains(a) && !nuevos.contains(a)) r.ausentes.push_back(a);
}

// The record of the run, written; gone before the index is made, which reads it again.
void guardarRegistroDe(Tarea& t, const std::optional<RegistroDescarga>& anterior, const Alumnos& alumnos) {
    const std::filesystem::path& historico = t.carpetaHistorico();
    const bool reparacion = t.soloFaltantes() && anterior;
    // A run stopped before its end did not get to ask again what the last one failed: as a repair,
    // it keeps those failures for the items it did not ask.
    const bool conservarFallos = reparacion || (t.cancelada() && anterior);
    RegistroDescarga r;
    r.cuando = ahoraUtc();
    r.usuario = t.sesion().usuario;
    r.version = versionPrograma();
    r.servicio = t.origen();
    r.soloFaltantes = t.soloFaltantes();
    r.cancelada = t.cancelada();
    r.elementos = t.recuento().elementos;

    std::map<std::string, HuellaEscrita> escritos;
    notasAlRegistro(t, r, conservarFallos ? &*anterior : nullptr, escritos);
    std::unordered_set<std::string> guardados;
    // Only a repair's manifest starts from what this run stored.
    if (reparacion) guardados.insert(r.guardados.begin(), r.guardados.end());
    for (const Alumno& a : alumnos)
        r.alumnos.push_back({componente(a.id), texto::cp1252AUtf8(a.id), texto::cp1252AUtf8(a.nombre)});
    // A student list that failed leaves the names the last run had.
    if (r.alumnos.empty() && anterior) r.alumnos = anterior->alumnos;

    BaseManifiesto base;
    if (reparacion) base = {&anterior->manifiesto, &guardados, true};
    base.escritos = &escritos;
    // The manifest, one line for each file of the historic, is written as the historic is walked.
    if (auto guardado = guardarRegistro(historico, r, &base); !guardado)
        t.anotar(
            Fallo{utf8DeRuta(rutaRegistro(historico)), "no se pudo escribir el registro: " + guardado.error().motivo});
}

}  // namespace

void cerrarDescarga(Tarea& t, const std::optional<RegistroDescarga>& anterior, const Alumnos& alumnos) {
    guardarRegistroDe(t, anterior, alumnos);
    t.notasRegistradas();
    // What the record took goes back to the system: the index is made next, partly on threads of
    // their own, whose memory the allocator would otherwise add to what it keeps.
    devolverMemoriaLibre();
    const std::filesystem::path& historico = t.carpetaHistorico();
    const std::filesystem::path& raiz = t.historico().raiz();
    if (auto indexado = indexarHistorico(raiz, historico); !indexado)
        t.anotar(Fallo{utf8DeRuta(rutaIndice(raiz)),
                       "no se pudo escribir el \u00edndice de alumnos: " + indexado.error().motivo});
}

}  // namespace orvendal
