/*
 * Checks the record a download leaves in a historic, as text, as a file and as a manifest of
 * digests. A RegistroDescarga goes through serializarRegistro and leerRegistroTexto in memory, or
 * through guardarRegistro and leerRegistro on disk, and what comes back is compared with what went
 * in. The manifest is built by calcularManifiesto or written by guardarRegistro during its own
 * walk of the folder, and both have to agree. A BaseManifiesto carries what the walk starts from:
 * the last manifest, the files rewritten and the digests of what the run wrote.
 */
#include "historico/RegistroDescarga.h"

#include <gtest/gtest.h>

#include "apoyo/Entorno.h"
#include "plataforma/Cerrojo.h"
#include "plataforma/Resumen.h"
#include "plataforma/Rutas.h"

namespace orvendal {
namespace {

TEST(RegistroDescarga, WhatIsWrittenIsReadBackWhateverItsTextHolds) {
    RegistroDescarga r;
    r.cuando = "2026-12-18T10:22:03Z";
    r.usuario =
        "secretar\xC3\xAD"
        "a";
    r.version = "4.0";
    r.servicio = "https://colegios.example.org";
    r.soloFaltantes = true;
    r.cancelada = true;
    r.elementos = 312;
    r.guardados = {"index.html", "archivos/images/labels/CIENCIAS NATURALES"};
    // The second failure names no file and holds what could break a format of lines and tabs: a
    // carriage return, a line feed, a tab, a backslash, and a byte that is not valid UTF-8. They
    // have to come back unchanged.
    r.fallidos = {{"archivos/images/bg.gif", "https://colegios.example.org/images/bg.gif", "estado HTTP 404"},
                  {"", "https://x/alumnos.php?a=1&b=\xAE", "linea\r\ncon\ttab y \\barra"}};
    r.ausentes = {"archivos/fotos/1003-alumno.jpg"};
    r.alumnos = {{"1001", "1001",
                  "Ana Mar\xC3\xAD"
                  "a Pe\xC3\xB1"
                  "a"}};
    // The second key holds a tab, an equals sign and a backslash, each of which could be taken for
    // part of the line's own syntax. The first time has nineteen digits and needs a 64-bit
    // integer: a double would round it.
    r.manifiesto = {{"index.html", {std::string(64, 'a'), 1234, 1766053323123456789}},
                    {"raro\tnombre=con\\cosas", {std::string(64, 'b'), 0, 5}}};
    auto leido = leerRegistroTexto(serializarRegistro(r));
    ASSERT_TRUE(leido.ok()) << leido.error().motivo;
    EXPECT_EQ(leido->cuando, r.cuando);
    EXPECT_EQ(leido->usuario, r.usuario);
    EXPECT_EQ(leido->version, r.version);
    EXPECT_EQ(leido->servicio, r.servicio);
    EXPECT_TRUE(leido->soloFaltantes);
    EXPECT_TRUE(leido->cancelada);
    EXPECT_EQ(leido->elementos, 312);
    EXPECT_EQ(leido->guardados, r.guardados);
    ASSERT_EQ(leido->fallidos.size(), 2u);
    EXPECT_EQ(leido->fallidos[1].que, r.fallidos[1].que);
    EXPECT_EQ(leido->fallidos[1].motivo, r.fallidos[1].motivo);
    EXPECT_EQ(leido->fallidos[0].ruta, r.fallidos[0].ruta);
    EXPECT_EQ(leido->ausentes, r.ausentes);
    ASSERT_EQ(leido->alumnos.size(), 1u);
    EXPECT_EQ(leido->alumnos[0].nombre, r.alumnos[0].nombre);
    ASSERT_EQ(leido->manifiesto.size(), 2u);
    EXPECT_EQ(leido->manifiesto.at("raro\tnombre=con\\cosas").modificado, 5);
    EXPECT_EQ(leido->manifiesto.at("index.html").modificado, 1766053323123456789);
    EXPECT_EQ(leido->manifiesto.at("index.html").tamano, 1234u);
}

// A download reads the last record without what it does not go by: the files stored and the
// manifest; the rest as the whole record has it.
TEST(RegistroDescarga, TheRecordReadWithoutItsListsKeepsTheRest) {
    pruebas::DirectorioTemporal t;
    const fs::path h = t.ruta() / "57-2026";
    fs::create_directories(h);
    RegistroDescarga r;
    r.cuando = "2026-12-18T10:22:03Z";
    r.elementos = 3;
    r.guardados = {"index.html", "archivos/a.html"};
    r.fallidos = {{"archivos/b.html", "http://x/b", "estado HTTP 500"}};
    r.ausentes = {"archivos/fotos/1-alumno.jpg"};
    r.alumnos = {{"1", "1", "Ana"}, {"2", "2", "Luis"}};
    for (int i = 0; i < 3000; ++i) r.manifiesto["archivos/" + std::to_string(i)] = {std::string(64, 'c'), 1, 2};
    ASSERT_TRUE(guardarRegistro(h, r).ok());
    auto entero = leerRegistro(h);
    // The second argument, false, leaves out guardados and manifiesto.
    auto parte = leerRegistro(h, false);
    ASSERT_TRUE(entero.ok() && entero.valor() && parte.ok() && parte.valor());
    // The whole record with those two lists emptied is what the short reading has to equal.
    // Comparing the serialized texts covers the other fields in one go, without naming each.
    RegistroDescarga esperado = *entero.valor();
    EXPECT_EQ(esperado.manifiesto.size(), 3000u);
    esperado.guardados.clear();
    esperado.manifiesto.clear();
    EXPECT_EQ(serializarRegistro(*parte.valor()), serializarRegistro(esperado));
    EXPECT_FALSE(leerRegistro(t.ruta() / "otro", false).valor());
}

// A stopped run says so in its record and in its line of the list of runs; a run that was not, and
// a record written before runs could be stopped, say nothing of it and read as not stopped.
TEST(RegistroDescarga, AStoppedRunIsRecordedAsCancelled) {
    pruebas::DirectorioTemporal t;
    const fs::path h = t.ruta() / "57-2026";
    fs::create_directories(h);
    RegistroDescarga r;
    r.cuando = "2026-12-18T10:22:03Z";
    r.usuario = "secretaria";
    r.elementos = 40;
    // The stopped run goes first, so that saving the second one has to take the mark out of the
    // record, while the list of runs gets a new last line.
    for (bool cancelada : {true, false}) {
        SCOPED_TRACE(cancelada);
        r.cancelada = cancelada;
        // The line feeds on both sides make it a match of the whole line.
        EXPECT_EQ(serializarRegistro(r).find("\ncancelada=si\n") != std::string::npos, cancelada);
        ASSERT_TRUE(guardarRegistro(h, r).ok());
        auto leido = leerRegistro(h);
        ASSERT_TRUE(leido.ok() && leido.valor());
        EXPECT_EQ(leido.valor()->cancelada, cancelada);
        std::string corridas = pruebas::leer(h / archivos::kCarpetaPropia / kArchivoEjecuciones);
        while (corridas.ends_with('\n') || corridas.ends_with('\r')) corridas.pop_back();
        // With a single line rfind gives npos, and npos + 1 wraps to 0, so the whole text is
        // taken.
        const std::string ultima = corridas.substr(corridas.rfind('\n') + 1);
        // The line ends in the scope, the 40 elements and a 0, with a further field, cancelada,
        // for a stopped run alone. Both endings are checked, so that neither form can pass for the
        // other.
        EXPECT_EQ(ultima.ends_with("\tcompleto\t40\t0\tcancelada"), cancelada) << ultima;
        EXPECT_EQ(ultima.ends_with("\tcompleto\t40\t0"), !cancelada) << ultima;
    }
    auto anterior = leerRegistroTexto("formato=1\nusuario=ana\nalcance=completo\nelementos=3\n");
    ASSERT_TRUE(anterior.ok());
    EXPECT_FALSE(anterior->cancelada);
    EXPECT_EQ(anterior->elementos, 3);
}

TEST(RegistroDescarga, ARecordOfAnotherFormatOrNoneAtAllIsRefused) {
    EXPECT_FALSE(leerRegistroTexto("formato=2\ncuando=x\n").ok());
    EXPECT_FALSE(leerRegistroTexto("cualquier cosa").ok());
    // Unknown keys, comment lines and lines without an equals sign are passed over, and formato
    // need not be on the first line.
    auto conOtrasLineas = leerRegistroTexto("# nota\nformato=1\nclave-nueva=valor\nsin igual\nusuario=ana\n");
    ASSERT_TRUE(conOtrasLineas.ok());
    EXPECT_EQ(conOtrasLineas->usuario, "ana");
}

TEST(RegistroDescarga, TheStudentsAreReadFromTheFileAsFromItsWholeText) {
    // Enough students that their lines cross the blocks the file is read in, and a last line
    // without its end of line.
    RegistroDescarga r;
    for (int i = 0; i < 4000; ++i)
        r.alumnos.push_back(
            {std::to_string(1000 + i), std::to_string(1000 + i), "Alumno n\xC3\xBAmero " + std::to_string(i)});
    for (int i = 0; i < 2000; ++i) r.manifiesto[std::to_string(i) + ".html"] = {std::string(64, 'c'), 10, 20};
    const std::string texto = serializarRegistro(r);
    pruebas::DirectorioTemporal t;
    const fs::path h = t.ruta() / "57-2026";
    // Saves the text as the record's file and reads the students twice, through
    // alumnosDelRegistroDe from the file and through alumnosDelRegistro from the text itself.
    const auto comparar = [&](const std::string& guardado) {
        pruebas::escribir(rutaRegistro(h), guardado);
        const auto delArchivo = alumnosDelRegistroDe(h), delTexto = alumnosDelRegistro(guardado);
        ASSERT_EQ(delArchivo.size(), delTexto.size());
        for (std::size_t i = 0; i < delTexto.size(); ++i) {
            EXPECT_EQ(delArchivo[i].archivo, delTexto[i].archivo);
            EXPECT_EQ(delArchivo[i].nombre, delTexto[i].nombre);
        }
    };
    comparar(texto);
    // Two readers that both found nothing would agree above; the count rules that out.
    EXPECT_EQ(alumnosDelRegistroDe(h).size(), 4000u);
    comparar("formato=1\nalumno=1\t1\tAna\nalumno=2\t2\tLuis");
    EXPECT_EQ(alumnosDelRegistroDe(h).back().nombre, "Luis");
    EXPECT_TRUE(alumnosDelRegistroDe(t.ruta() / "sin-registro").empty());
}

TEST(RegistroDescarga, TheManifestHoldsEveryFileButTheProgramsOwnAndARepairKeepsWhatItDidNotWrite) {
    pruebas::DirectorioTemporal t;
    const fs::path h = t.ruta() / "57-2026";
    pruebas::escribir(h / "index.html", "inicio");
    pruebas::escribir(h / "archivos" / "images" / "logo.png", "logo");
    pruebas::escribir(h / ".orvendal" / "cerrojo", "");
    pruebas::escribir(h / ".orvendal" / "registro.txt", "formato=1");
    // A temporary name, as a write cut short would leave it, counts as the program's own even
    // outside its folder.
    pruebas::escribir(h / "archivos" / ".logo.png.abc123.orvendal-tmp", "a medias");
    auto entero = calcularManifiesto(h);
    ASSERT_TRUE(entero.ok());
    std::vector<std::string> rutas;
    for (const auto& [ruta, huella] : entero.valor()) rutas.push_back(ruta);
    EXPECT_EQ(rutas, (std::vector<std::string>{"archivos/images/logo.png", "index.html"}));
    EXPECT_EQ(entero->at("index.html").sha256, resumen::sha256("inicio"));
    EXPECT_EQ(entero->at("index.html").tamano, 6u);

    // Changed by hand, one file rewritten by the repair, one gone: the change stays seen.
    pruebas::escribir(h / "index.html", "cambiado");
    pruebas::escribir(h / "archivos" / "images" / "logo.png", "logo nuevo");
    std::map<std::string, Huella> anterior = entero.valor();
    anterior["archivos/fotos/1001-alumno.jpg"] = {std::string(64, 'f'), 3, 1};
    const std::unordered_set<std::string> reescritos = {"archivos/images/logo.png"};
    // The index is not among the files rewritten, so its old digest stays although it now says
    // cambiado; the logo is, so it is read again. The last flag keeps the entry of the photo that
    // is gone, which the next call, with the flag off, drops.
    auto reparado = calcularManifiesto(h, {&anterior, &reescritos, true});
    ASSERT_TRUE(reparado.ok());
    EXPECT_EQ(reparado->at("index.html").sha256, resumen::sha256("inicio"));
    EXPECT_EQ(reparado->at("archivos/images/logo.png").sha256, resumen::sha256("logo nuevo"));
    EXPECT_TRUE(reparado->contains("archivos/fotos/1001-alumno.jpg"));
    auto completo = calcularManifiesto(h, {&anterior, &reescritos, false});
    EXPECT_FALSE(completo->contains("archivos/fotos/1001-alumno.jpg"));
}

// The record written as the historic is walked holds what the manifest made whole would: the
// same lines in the order of their paths, whatever names sort around a folder's '/', with the
// last manifest's files that are gone in their places; and none when the historic cannot be walked.
TEST(RegistroDescarga, TheManifestWrittenAsItIsWalkedIsTheManifestMadeWhole) {
    pruebas::DirectorioTemporal t;
    const fs::path h = t.ruta() / "57-2026";
    // Paths compare byte by byte, and - and . come before / while 0 comes after. So a-c/x and a.b
    // go before the files of folder a, and a0 after them, although a walk in the order of the
    // names would meet a before those three. Inside a, the names x-, x.y, x/z and x0 repeat the
    // case one level down.
    const std::vector<const char*> rutas = {"a.b",  "a-c/x", "a0",
#ifndef _WIN32
                                            "A",  // beside the folder "a": only where names differ by case
#endif
                                            "a/x-", "a/x.y", "a/x/z",     "a/x0",       "a/\xc3\xb1",
                                            "a/~",  "a/ b",  "b/.oculto", "index.html", "\xc3\xa1rbol/1"};
    for (const char* ruta : rutas) pruebas::escribir(h / rutaDesdeUtf8(ruta), ruta);
    fs::create_directories(h / "vacia");
    pruebas::escribir(h / ".orvendal" / "cerrojo", "");
    RegistroDescarga r;
    r.cuando = "2026-12-18T10:22:03Z";
    r.guardados = {"a.b", "a/x.y"};
    // Three kinds of old entry: 0, a/w and zz/y are gone from disk and fall in different places of
    // the order; a/x.y is rewritten, so its old digest must go; a/x0 is on disk and not rewritten,
    // so its row of fours must stay.
    std::map<std::string, Huella> anterior = {{"0", {std::string(64, '0'), 1, 1}},
                                              {"a/w", {std::string(64, '1'), 1, 1}},
                                              {"a/x.y", {std::string(64, '2'), 2, 2}},
                                              {"a/x0", {std::string(64, '4'), 4, 4}},
                                              {"zz/y", {std::string(64, '3'), 3, 3}}};
    const std::unordered_set<std::string> reescritos = {"a/x.y"};
    for (bool reparacion : {false, true}) {
        SCOPED_TRACE(reparacion);
        BaseManifiesto base;
        if (reparacion) base = {&anterior, &reescritos, true};
        // Building a manifest takes entries out of escritos, so each of the two calls gets a map
        // of its own with the same content.
        std::map<std::string, HuellaEscrita> escritos = {{"a.b", {{}, 3, 7}}}, otros = escritos;
        base.escritos = &escritos;
        // Given a base, guardarRegistro walks the historic and writes the manifest itself; r holds
        // none.
        ASSERT_TRUE(guardarRegistro(h, r, &base).ok());
        base.escritos = &otros;
        RegistroDescarga entero = r;
        entero.manifiesto = calcularManifiesto(h, base).valor();
        // A repair keeps the last manifest's files that are gone: "0", "a/w" and "zz/y".
        EXPECT_EQ(entero.manifiesto.size(), rutas.size() + (reparacion ? 3 : 0));
        if (reparacion) {
            EXPECT_EQ(entero.manifiesto.at("a/x0").sha256, std::string(64, '4'));
        }
        // The saved text is compared with the record made whole, so the order and the escaping of
        // the lines count too.
        EXPECT_EQ(pruebas::leer(rutaRegistro(h)), serializarRegistro(entero));
    }
}

TEST(RegistroDescarga, AHistoricThatCannotBeWalkedIsRecordedWithoutAManifest) {
    pruebas::DirectorioTemporal t;
    const fs::path h = t.ruta() / "57-2026";
    pruebas::escribir(h / "index.html", "inicio");
    pruebas::escribir(h / "a" / "x", "x");
    RegistroDescarga r;
    r.cuando = "2026-12-18T10:22:03Z";
    r.guardados = {"index.html"};
    fs::permissions(h / "a", fs::perms::none);
    std::error_code ec;
    // Some users, such as root, can list a folder whatever its permissions. The failure cannot be
    // provoked for them, so the test is skipped, once the permissions are given back.
    if (fs::directory_iterator(h / "a", ec); !ec) {
        fs::permissions(h / "a", fs::perms::owner_all);
        GTEST_SKIP() << "a user who reads every folder";
    }
    BaseManifiesto base;
    // The save still succeeds: the download's own data is kept and just the manifest is left out,
    // whereas calcularManifiesto reports the failure.
    ASSERT_TRUE(guardarRegistro(h, r, &base).ok());
    EXPECT_FALSE(calcularManifiesto(h, base).ok());
    EXPECT_EQ(pruebas::leer(rutaRegistro(h)), serializarRegistro(r));
    fs::permissions(h / "a", fs::perms::owner_all);
}

// The files the run wrote come with the digests of what it wrote: those still there go into the
// manifest as they are (a change made since stays seen), over the last manifest's; the rest is read.
TEST(RegistroDescarga, WhatTheRunWroteEntersTheManifestAsWritten) {
    pruebas::DirectorioTemporal t;
    const fs::path h = t.ruta() / "57-2026";
    // What is on disk differs from what the run is said to have written, so the digest found below
    // tells which of the two was used.
    pruebas::escribir(h / "index.html", "cambiado despues");
    pruebas::escribir(h / "archivos" / "images" / "logo.png", "logo");
    const Huella escrita{resumen::sha256("escrito"), 7, 1766053323123456789};
    // The same digest in binary, the form in which the run hands it over; the manifest gives it
    // back in hex.
    const HuellaEscrita comoEscrita{resumen::digestoDeHex(escrita.sha256), escrita.tamano, escrita.modificado};
    for (bool reparacion : {false, true}) {
        SCOPED_TRACE(reparacion);
        std::map<std::string, HuellaEscrita> escritos = {{"index.html", comoEscrita},
                                                         {"archivos/salones/101.html", {{}, 1, 1}}};
        std::map<std::string, Huella> anterior = {{"index.html", {std::string(64, 'b'), 2, 2}}};
        const std::unordered_set<std::string> reescritos = {"index.html", "archivos/salones/101.html"};
        BaseManifiesto base;
        if (reparacion) base = {&anterior, &reescritos, true};
        base.escritos = &escritos;
        auto m = calcularManifiesto(h, base);
        ASSERT_TRUE(m.ok());
        std::vector<std::string> rutas;
        for (const auto& [ruta, huella] : m.valor()) rutas.push_back(ruta);
        // One written and removed since is not on disk, so not in the manifest.
        EXPECT_EQ(rutas, (std::vector<std::string>{"archivos/images/logo.png", "index.html"}));
        // The digest of escrito: neither that of the text on disk nor the row of b in the last
        // manifest.
        EXPECT_EQ(m->at("index.html").sha256, escrita.sha256);
        EXPECT_EQ(m->at("index.html").tamano, escrita.tamano);
        EXPECT_EQ(m->at("index.html").modificado, escrita.modificado);
        EXPECT_EQ(m->at("archivos/images/logo.png").sha256, resumen::sha256("logo"));
        // What it took was moved, not copied: a large school's manifest is not held twice.
        EXPECT_EQ(escritos.size(), 1u);
        EXPECT_TRUE(escritos.contains("archivos/salones/101.html"));
    }
}

}  // namespace
}  // namespace orvendal
