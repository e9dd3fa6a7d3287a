#include "descarga/CierreDescarga.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "apoyo/Corrida.h"
#include "apoyo/Entorno.h"
#include "descarga/Descarga.h"
#include "historico/CarpetaHistorico.h"
#include "historico/IndiceAlumnos.h"
#include "historico/Verificacion.h"
#include "plataforma/Resumen.h"
#include "plataforma/Version.h"
#include "servicio/Alumnos.h"

namespace orvendal {
namespace {

using namespace std::chrono_literals;
using pruebas::Entorno;

RegistroDescarga registroDe(const fs::path& historico) {
    auto r = leerRegistro(historico);
    EXPECT_TRUE(r.ok() && r.valor().has_value());
    return r && r.valor() ? *r.valor() : RegistroDescarga{};
}

std::set<std::string> rutasFallidas(const RegistroDescarga& r) {
    std::set<std::string> rutas;
    for (const auto& f : r.fallidos) rutas.insert(f.ruta);
    return rutas;
}

// The request paths the service received, without their queries.
std::multiset<std::string> pedidas(const prueba::ServicioPrueba& s) {
    std::multiset<std::string> rutas;
    for (const auto& p : s.registro()) rutas.insert(p.objetivo.substr(0, p.objetivo.find('?')));
    return rutas;
}

TEST(CierreDescarga, TheRecordSaysWhenWhoWhatWasStoredWhatFailedAndTheDigestOfEveryFile) {
    Entorno e;
    e.servicio.fallar("/images/bg.gif", {.estado = 404});
    const Recuento cuenta = pruebas::descargarTodo(e);
    const RegistroDescarga r = registroDe(e.historico());
    EXPECT_EQ(r.usuario, "secretaria");
    EXPECT_EQ(r.version, versionPrograma());
    EXPECT_EQ(r.servicio, e.servicio.origen());
    EXPECT_EQ(r.cuando.size(), 20u);
    EXPECT_FALSE(r.soloFaltantes);
    EXPECT_EQ(r.elementos, cuenta.elementos);
    ASSERT_EQ(r.fallidos.size(), 1u);
    EXPECT_EQ(r.fallidos[0].ruta, "archivos/images/bg.gif");
    EXPECT_EQ(r.fallidos[0].que, e.servicio.origen() + "/images/bg.gif");
    EXPECT_EQ(r.fallidos[0].motivo, "estado HTTP 404");
    // Every file of the historic was stored by this run, each named once (a subject and an area
    // may share a label).
    std::set<std::string> guardados(r.guardados.begin(), r.guardados.end()), enManifiesto;
    EXPECT_EQ(guardados.size(), r.guardados.size());
    for (const auto& [ruta, huella] : r.manifiesto) enManifiesto.insert(ruta);
    EXPECT_EQ(guardados, enManifiesto);
    EXPECT_EQ(r.alumnos.size(), 30u);
    EXPECT_EQ(r.alumnos[0].nombre, "Ana Mar\u00eda Pe\u00f1a");
    // Students without a photo: the service said so, nothing failed.
    EXPECT_EQ(r.ausentes.size(), 10u);

    // The manifest is the historic as it is, the program's own files left out.
    const auto archivos = pruebas::contenido(e.historico());
    ASSERT_EQ(r.manifiesto.size(), archivos.size());
    for (const auto& [ruta, bytes] : archivos) {
        ASSERT_TRUE(r.manifiesto.contains(ruta)) << ruta;
        EXPECT_EQ(r.manifiesto.at(ruta).sha256, resumen::sha256(bytes)) << ruta;
        EXPECT_EQ(r.manifiesto.at(ruta).tamano, bytes.size()) << ruta;
    }
    // The password is nowhere in the program's own files either.
    for (const auto& f : fs::recursive_directory_iterator(e.ajustes().archivo)) {
        if (f.is_regular_file()) {
            EXPECT_EQ(pruebas::leer(f.path()).find("admin-2026"), std::string::npos) << f.path();
        }
    }
    // The index knows the historic's students at once.
    auto b = buscarAlumnos(e.ajustes().archivo, "ana maria pena");
    ASSERT_TRUE(b.ok());
    ASSERT_EQ(b->hallazgos.size(), 1u);
    EXPECT_EQ(b->hallazgos[0].salon, "Primero A");

    // Every run adds its line to the list of runs.
    pruebas::descargarTodo(e);
    const std::string corridas = pruebas::leer(e.historico() / ".orvendal" / kArchivoEjecuciones);
    EXPECT_EQ(std::count(corridas.begin(), corridas.end(), '\n'), 2) << corridas;
}

// Windows drops the dots and spaces a name ends with: labels whose text ends so are recorded as
// stored under the names the historic's folder lists, and the historic verifies.
TEST(CierreDescarga, ALabelEndingInADotOrASpaceIsRecordedUnderTheNameTheFolderLists) {
    prueba::Escuela escuela = prueba::escuelaMuestra();
    escuela.materias.push_back({"9", "HISTORIA DE BOGOT\xC1 D.C.", "SOCIALES ."});
    Entorno e(std::move(escuela));
    const Recuento cuenta = pruebas::descargarTodo(e);
    EXPECT_TRUE(cuenta.fallos.empty()) << cuenta.fallos.front().que << ": " << cuenta.fallos.front().motivo;
    const RegistroDescarga r = registroDe(e.historico());
    std::set<std::string> guardados(r.guardados.begin(), r.guardados.end()), listados;
    for (const auto& [ruta, bytes] : pruebas::contenido(e.historico())) listados.insert(ruta);
    EXPECT_EQ(guardados, listados);
    EXPECT_TRUE(listados.contains("archivos/images/labels/" + componente("HISTORIA DE BOGOT\xC1 D.C.")));
    EXPECT_TRUE(listados.contains("archivos/images/labels/" + componente("SOCIALES .")));
    const Verificacion v = verificarHistorico(e.historico());
    EXPECT_EQ(v.estado().texto(), "completo");
    for (const auto& f : v.faltantes) ADD_FAILURE() << f.destino << " is missing for " << f.paginas.front();
}

// A run with failures, and a file lost since: the repair asks the lists and only those items
// again, leaves every good file as it was (bytes and time), and the historic is then complete.
TEST(CierreDescarga, ARepairAsksOnlyForWhatFailedOrIsMissing) {
    Entorno e;
    e.servicio.fallar("/salones/57/2010/infoFinal/1005/quorvexo/", {.estado = 500});
    e.servicio.fallar("/alumnos/57/2010/hojaMatricula/1007/quorvexo/", {.vacio = true});
    e.servicio.fallar("/images/bg.gif", {.estado = 404});
    e.servicio.fallar("/imgTXT.php", {.cortar = true});  // every label
    const Recuento primera = pruebas::descargarTodo(e);
    ASSERT_GT(primera.fallos.size(), 10u);
    const RegistroDescarga conFallos = registroDe(e.historico());
    const std::set<std::string> fallidas = rutasFallidas(conFallos);
    EXPECT_TRUE(fallidas.contains("archivos/infoFinal/1005.html"));
    EXPECT_TRUE(fallidas.contains("archivos/matriculas/1007.html"));
    EXPECT_TRUE(fallidas.contains("archivos/images/labels/Promedio"));
    fs::remove(e.historico() / "archivos/certificados/1002.html");
    EXPECT_FALSE(estadoRapido(e.historico()).completo());

    const auto antes = pruebas::estampas(e.historico());
    std::this_thread::sleep_for(20ms);  // a file written again would get a later time
    e.servicio.limpiarFallas();
    e.servicio.limpiarRegistro();
    const Recuento reparacion = pruebas::descargarTodo(e, true);
    EXPECT_TRUE(reparacion.fallos.empty()) << reparacion.fallos.front().que;

    std::multiset<std::string> esperadas = {
        "/querys/quorvexo/salones.php",  // the classrooms, as a login loads them
        "/querys/quorvexo/alumnos.php",
        "/querys/quorvexo/materias.php",
        "/salones/57/2010/infoFinal/1005/quorvexo/",
        "/alumnos/57/2010/hojaMatricula/1007/quorvexo/",
        "/images/bg.gif",
        "/salones/57/2010/certificado2/1002/quorvexo/",
    };
    // Each failed label as often as it failed: a subject and an area may share one.
    for (const auto& f : conFallos.fallidos)
        if (f.ruta.starts_with("archivos/images/labels/")) esperadas.insert("/imgTXT.php");
    EXPECT_EQ(pedidas(e.servicio), esperadas);

    const auto despues = pruebas::estampas(e.historico());
    std::vector<std::string> cambiados;
    for (const auto& [ruta, estampa] : despues)
        if (!antes.contains(ruta) || !(antes.at(ruta) == estampa)) cambiados.push_back(ruta);
    std::set<std::string> reparados = fallidas;
    reparados.insert("archivos/certificados/1002.html");
    EXPECT_EQ(std::set<std::string>(cambiados.begin(), cambiados.end()), reparados);

    const RegistroDescarga r = registroDe(e.historico());
    EXPECT_TRUE(r.soloFaltantes);
    EXPECT_TRUE(r.fallidos.empty());
    EXPECT_EQ(verificarHistorico(e.historico()).estado().texto(), "completo");
    EXPECT_EQ(estadoRapido(e.historico()).texto(), "completo");
    EXPECT_EQ(e.seguimiento.mensajes.back(), "Listo Historico\n" + lineaReparacion(reparacion));
}

// The manifest takes the digest of what the run wrote, not of what is there at its end: a page
// changed by someone else between its writing and the end of the run is seen as changed.
TEST(CierreDescarga, APageChangedAfterTheRunWroteItIsSeenAsChanged) {
    Entorno e;
    e.sesion();
    const fs::path salon = e.historico() / "archivos" / "salones" / "101.html";
    const fs::path inicio = e.historico() / "index.html";
    fs::create_directories(salon.parent_path());
    ASSERT_TRUE(e.tarea.guardarTexto("<p>Primero A</p>", salon).ok());
    ASSERT_TRUE(e.tarea.guardarTexto("<p>Inicio</p>", inicio).ok());
    pruebas::escribir(salon, "<p>Primero B</p>");
    cerrarDescarga(e.tarea, std::nullopt, Alumnos{});
    const RegistroDescarga r = registroDe(e.historico());
    EXPECT_EQ(r.manifiesto.at("archivos/salones/101.html").sha256, resumen::sha256("<p>Primero A</p>\r\n"));
    EXPECT_EQ(r.manifiesto.at("index.html").sha256, resumen::sha256(pruebas::leer(inicio)));
    const Verificacion v = verificarHistorico(e.historico());
    EXPECT_EQ(v.modificados, std::vector<std::string>{"archivos/salones/101.html"});
}

// A repair whose student list fails again cannot ask for the students' items: they stay failed,
// and the files changed by hand stay seen as changed.
// A run stopped before its end did not ask again what the last run failed after the point it was
// stopped at: those items stay failed in its record, so that a repair still asks for them.
TEST(CierreDescarga, AStoppedRunKeepsTheLastRunsFailuresItDidNotAsk) {
    Entorno e;
    e.servicio.fallar("/salones/57/2010/infoFinal/1005/quorvexo/", {.estado = 500});
    e.servicio.fallar("/imgTXT.php", {.estado = 500});  // every label: the last stage
    pruebas::descargarTodo(e);
    const std::set<std::string> antes = rutasFallidas(registroDe(e.historico()));
    ASSERT_TRUE(antes.contains("archivos/images/labels/Promedio"));
    e.servicio.limpiarFallas();
    e.servicio.limpiarRegistro();
    const std::string lenta = "/jup/images/57/1004-alumno.jpg";
    e.servicio.fallar(lenta, {.demora = 2s});
    std::jthread detener([&] {
        if (pruebas::recibida(e.servicio, lenta)) e.parada.request_stop();
    });
    const Recuento cuenta = pruebas::descargarTodo(e);
    EXPECT_TRUE(cuenta.cancelada);
    EXPECT_TRUE(cuenta.fallos.empty());
    const RegistroDescarga r = registroDe(e.historico());
    EXPECT_TRUE(r.cancelada);
    std::set<std::string> etiquetas;
    for (const auto& ruta : antes)
        if (ruta.starts_with("archivos/images/labels/")) etiquetas.insert(ruta);
    // The final report it asked again and stored is no longer failed; the labels, never asked, are.
    EXPECT_EQ(rutasFallidas(r), etiquetas);
}

TEST(CierreDescarga, WhatARepairCouldNotAskForStaysInTheRecord) {
    Entorno e;
    e.servicio.fallar("/salones/57/2010/infoFinal/1005/quorvexo/", {.estado = 500});
    pruebas::descargarTodo(e);
    pruebas::escribir(e.historico() / "archivos/images/logo.png", "cambiado a mano");
    e.servicio.limpiarFallas();
    e.servicio.fallar("/querys/quorvexo/alumnos.php", {.estado = 503});
    pruebas::descargarTodo(e, true);
    const RegistroDescarga r = registroDe(e.historico());
    const std::set<std::string> fallidas = rutasFallidas(r);
    EXPECT_EQ(fallidas, (std::set<std::string>{"", "archivos/infoFinal/1005.html"}));
    EXPECT_EQ(r.alumnos.size(), 30u);  // the names of the last list
    const Verificacion v = verificarHistorico(e.historico());
    EXPECT_EQ(v.modificados, std::vector<std::string>{"archivos/images/logo.png"});
    EXPECT_EQ(v.estado().texto(), "faltan 2, modificado");
}

}  // namespace
}  // namespace orvendal
