/*
 * Runs orvendal-cli as a separate process against a test service and checks what a user or a
 * script would see: exit status, standard output, standard error, the files left on disk and the
 * requests the service received. Each test owns an Entorno, which holds the service and a
 * temporary folder, so nothing is shared between tests. The helper `cli` starts the program and
 * waits for its result. Failures are set on the service before the run, and its record of requests
 * is read afterwards, or cleared between runs that are counted apart.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <thread>

#include "apoyo/Entorno.h"
#include "apoyo/Guiones.h"
#include "apoyo/Proceso.h"

namespace orvendal {
namespace {

using pruebas::Entorno;

// What a finished run left. The status starts at -1, a value no test expects, so an unfilled
// result cannot pass for a success.
struct Salida {
    int codigo = -1;
    std::string out;
    std::string err;
};

// Runs orvendal-cli with `args` and `entorno`, in the test's temporary folder.
Salida cli(const Entorno& e, std::vector<std::string> args, const std::vector<std::string>& entorno = {},
           const std::string& entrada = "") {
    // The program's path becomes the first argument, so tests pass only what a user would type
    // after the name.
    args.insert(args.begin(), pruebas::binario("orvendal-cli"));
    auto r = pruebas::ejecutar({.argv = args, .entorno = entorno, .entrada = entrada, .directorio = e.temporal.ruta()});
    return {r.estado, r.salida, r.errores};
}

TEST(CliLogin, PrintsTheSessionAndTheClassroomLines) {
    Entorno e;
    // The password travels in the environment and not among the arguments.
    auto s = cli(e, {"--servicio", e.servicio.origen(), "login", "--usuario", "admin"}, {pruebas::claveEnEntorno()});
    EXPECT_EQ(s.codigo, 0) << s.err;
    // The output is compared byte for byte. Each classroom line has a CRLF before it and a plain
    // newline after it, which is why blank lines appear between them.
    EXPECT_EQ(s.out,
              "idcolegio=57\nanoActual=2026\nusaBoleta2=SI\nusaInfoFin2=0\nusaCertiFin2=2\n"
              "\r\n101   : Primero A\n\r\n102   : Primero B\n\r\n201   : Segundo A\n\r\n301   : Tercero \u00danico\n");
}

TEST(CliLogin, SettingsComeFromOptionsBeforeOrAfterOrFromTheEnvironment) {
    Entorno e;
    std::string origen = e.servicio.origen();
    const std::string clave = pruebas::claveEnEntorno();
    // The service's origin is accepted after the subcommand too, not only before it.
    EXPECT_EQ(cli(e, {"login", "--usuario", "admin", "--servicio", origen}, {clave}).codigo, 0);
    EXPECT_EQ(cli(e, {"login", "--usuario", "admin"}, {clave, "ORVENDAL_SERVICIO=" + origen}).codigo, 0);
    // The option wins over the variable.
    EXPECT_EQ(
        cli(e, {"--servicio", origen, "login", "--usuario", "admin"}, {clave, "ORVENDAL_SERVICIO=http://127.0.0.1:1"})
            .codigo,
        0);
}

TEST(CliLogin, PasswordFromStandardInput) {
    Entorno e;
    // No variable is passed, so the password has to come from standard input, without its newline.
    // The literal is split because the "a" that follows is a hexadecimal digit and would be read
    // as part of the escape.
    auto s = cli(e, {"--servicio", e.servicio.origen(), "login", "--usuario", "secretaria"}, {},
                 "Se\xC3\xB1"
                 "al2026\n");
    EXPECT_EQ(s.codigo, 0) << s.err;
}

// The statuses a script can rely on: 3 when the service is reached but the login is refused, 4
// when it cannot be reached, 2 when the command line itself is wrong.
TEST(CliLogin, ExitStatusesAndMessages) {
    Entorno e;
    std::string origen = e.servicio.origen();
    auto mala = cli(e, {"login", "--usuario", "secretaria", "--servicio", origen},
                    {pruebas::claveEnEntorno("clave-secreta-1")});
    EXPECT_EQ(mala.codigo, 3);
    EXPECT_EQ(mala.err, "Usuario y/o Contrase\u00f1a incorrectas, intentelo de nuevo\n");
    // The password is right here but the role is not enough, so the status is the same as for a
    // wrong password and only the message differs.
    auto rol =
        cli(e, {"login", "--usuario", "docente", "--servicio", origen}, {pruebas::claveEnEntorno("docente-2026")});
    EXPECT_EQ(rol.codigo, 3);
    EXPECT_EQ(rol.err, "Nivel de acceso inadecuado, se requiere Usuario y Pasword de Secretaria\n");
    // The test service is not at this address, so the connection itself fails.
    auto lejos = cli(e, {"login", "--usuario", "secretaria", "--servicio", "http://127.0.0.1:1"},
                     {pruebas::claveEnEntorno("clave-secreta-1")});
    EXPECT_EQ(lejos.codigo, 4);
    EXPECT_EQ(lejos.err, "No se pudo conectar con el servicio, intentelo de nuevo\n");
    // The password that was typed must not be repeated in any message, whichever way the login
    // failed.
    for (const auto& s : {mala, rol, lejos}) {
        EXPECT_EQ(s.out.find("clave-secreta-1"), std::string::npos);
        EXPECT_EQ(s.err.find("clave-secreta-1"), std::string::npos);
    }
    // The first of these lacks the user and the second names a subcommand that does not exist;
    // both are usage errors.
    EXPECT_EQ(cli(e, {"login", "--servicio", origen}).codigo, 2);
    EXPECT_EQ(cli(e, {"otra", "--servicio", origen}).codigo, 2);
}

// The login is followed by further requests, and any of them can fail. Nothing may be printed or
// downloaded on the strength of the part that did arrive.
TEST(CliLogin, AFailedClassroomListOrValueStartsNothing) {
    for (const char* ruta : {"/querys/quorvexo/salones.php", "/querys/quorvexo/tomarValor.php"}) {
        Entorno e;
        // The error comes with an HTML body, which must not be taken for a list or a value, nor be
        // shown to the user.
        e.servicio.fallar(ruta, {.estado = 500, .cuerpo = "<html><body>Error 500 del servicio</body></html>"});
        for (const char* orden : {"login", "descargar"}) {
            auto s = cli(e, pruebas::opcionesCli(e, e.ajustes().archivo, {orden, "--usuario", "admin"}),
                         {pruebas::claveEnEntorno()});
            EXPECT_EQ(s.codigo, 4) << ruta << " " << orden << ": " << s.err;
            EXPECT_EQ(s.err, "No se pudo conectar con el servicio, intentelo de nuevo\n") << ruta;
            EXPECT_EQ(s.out, "") << ruta;
        }
        // Not even the archive's root folder is made when the start fails.
        EXPECT_FALSE(fs::exists(e.ajustes().archivo)) << ruta;
        // The students' lists come after the classrooms and values, so a request for one would
        // mean the run had gone on.
        for (const auto& p : e.peticiones()) EXPECT_EQ(p.find("alumnos.php"), std::string::npos) << p;
    }
}

TEST(CliLogin, RefusedOriginExitsBeforeAnyRequest) {
    Entorno e;
    // Plain HTTP to another machine, a scheme that is not HTTP, and an address without a scheme.
    // The message must repeat the origin so that the user can see which one was refused.
    for (const char* origen : {"http://example.com", "ftp://127.0.0.1", "127.0.0.1"}) {
        auto s = cli(e, {"--servicio", origen, "login", "--usuario", "admin"}, {pruebas::claveEnEntorno()});
        EXPECT_EQ(s.codigo, 2) << origen;
        EXPECT_NE(s.err.find(origen), std::string::npos) << s.err;
    }
    // The password was in the environment in all three runs, so a silent service shows that it was
    // not sent.
    EXPECT_TRUE(e.servicio.registro().empty());
}

TEST(CliDescargar, BuildsTheHistoricAndEndsWithItsFolder) {
    Entorno e;
    auto args = pruebas::opcionesCli(e, e.ajustes().archivo, {"descargar", "--usuario", "admin"});
    auto s = cli(e, args, {pruebas::claveEnEntorno()});
    EXPECT_EQ(s.codigo, 0) << s.err;
    // Standard output has only the result and the folder, which lets a script take the last line
    // as the path. Progress goes to standard error, as the next checks show.
    EXPECT_EQ(s.out, "Listo Historico\n" + e.historico().string() + "\n");
    EXPECT_NE(s.err.find("Descargando Labels de Materias\n"), std::string::npos);
    EXPECT_NE(s.err.find("  Informe Final (1001): Ana Mar\u00eda Pe\u00f1a - 1 de 30\n"), std::string::npos);
    EXPECT_TRUE(fs::exists(e.historico() / "archivos" / "fotos" / "1001-alumno.jpg"));

    // Listing needs neither the service nor a password, only the archive's folder.
    auto lista = cli(e, {"--archivo", e.ajustes().archivo.string(), "historicos"});
    EXPECT_EQ(lista.codigo, 0);
    EXPECT_EQ(lista.out, e.historico().string() + "\n");
}

TEST(CliDescargar, FailuresAreCountedListedAndExitOne) {
    Entorno e;
    // Two different kinds of failure, an HTTP error and an empty answer, and both must be counted.
    e.servicio.fallar("/images/bg.gif", {.estado = 404});
    e.servicio.fallar("/salones/57/2010/infoFinal/1002/quorvexo/", {.vacio = true});
    auto args = pruebas::opcionesCli(e, e.ajustes().archivo, {"descargar", "--usuario", "secretaria"});
    auto s = cli(e, args, {},
                 "Se\xC3\xB1"
                 "al2026\n");
    EXPECT_EQ(s.codigo, 1) << s.err;
    // The number of failures is fixed but the total is not, so the comparison stops just before
    // it.
    EXPECT_TRUE(s.out.starts_with("Listo Historico\nFallaron 2 de ")) << s.out;
    // The folder is still the last line when some elements failed: the historic exists, though
    // incomplete, and the status of 1 tells the two cases apart.
    std::string fin = "\n";
    fin += e.historico().string() + "\n";
    EXPECT_TRUE(s.out.ends_with(fin)) << s.out;
    EXPECT_NE(s.err.find("fallo: " + e.servicio.origen() + "/images/bg.gif (estado HTTP 404)"), std::string::npos)
        << s.err;
    // Only the fixed part of the address is looked for, because the value after azar is not known
    // to the test.
    EXPECT_NE(s.err.find("/infoFinal/1002/quorvexo/?azar="), std::string::npos);
    // The password as typed in UTF-8, percent-encoded from Latin-1, and as raw Latin-1 bytes: the
    // failed addresses are printed, so no form of it may slip into the output.
    for (const char* clave : {"Se\xC3\xB1"
                              "al2026",
                              "Se%F1al2026",
                              "Se\xF1"
                              "al2026"}) {
        EXPECT_EQ(s.out.find(clave), std::string::npos);
        EXPECT_EQ(s.err.find(clave), std::string::npos);
    }
}

TEST(CliImprimir, ChoosesLikeThePanelAndRunsTheBatch) {
    Entorno e;
    // The print command writes each page it is given beside itself, a line each.
#if defined(_WIN32)
    const fs::path captura = pruebas::guionCmd(e.temporal.ruta() / "captura", {">>\"%~f0.txt\" echo %~1"});
#else
    // The script writes to its own path plus ".txt", so the captured lines end up in
    // captura.sh.txt.
    const fs::path captura = e.temporal.ruta() / "captura.sh";
    pruebas::guion(captura, "printf '%s\\n' \"$1\" >> \"$0.txt\"\n");
#endif
    const auto base = pruebas::opcionesCli(e, e.ajustes().archivo,
                                           {"--comando-imprimir", captura.string(), "imprimir", "--usuario", "admin"});
    // Works on a copy of the common arguments, so that one call's options do not reach the next.
    auto imprimir = [&](const std::vector<std::string>& args) {
        auto argv = base;
        argv.insert(argv.end(), args.begin(), args.end());
        return cli(e, argv, {pruebas::claveEnEntorno()});
    };

    auto boletines = imprimir({"--tipo", "Boletines", "--salon", "101", "--periodo", "2"});
    EXPECT_EQ(boletines.codigo, 0) << boletines.err;
    // The print jobs are not waited for: give them a moment to write what they were handed.
    const std::string esperado = (e.historico() / "archivos" / "boletines" / "P2" / "1001.html").string();
    // Appends to the file name without a separator, giving the same name that the script builds
    // from its own path.
    fs::path impresas = captura;
    impresas += ".txt";
    std::vector<std::string> impreso;
    // Looks up to 100 times with 20 ms between, so about two seconds at most, and stops as soon as
    // the page appears. Reading once would depend on how fast the print job starts.
    for (int i = 0; i < 100 && std::find(impreso.begin(), impreso.end(), esperado) == impreso.end(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        impreso = pruebas::lineas(impresas);
    }
    EXPECT_NE(std::find(impreso.begin(), impreso.end(), esperado), impreso.end()) << pruebas::leer(impresas);

    // Only the saved document is checked here: the option downloads the pages of the classroom.
    auto solo = imprimir({"--tipo", "Paz Y Salvos", "--salon", "102", "--solo-descargar"});
    EXPECT_EQ(solo.codigo, 0);
    EXPECT_TRUE(fs::exists(e.historico() / "archivos" / "pazysalvos" / "1009.html"));

    // Report cards belong to a period, so the command refuses to guess one and uses a message of
    // its own.
    auto sinPeriodo = imprimir({"--tipo", "Boletines", "--salon", "101"});
    EXPECT_EQ(sinPeriodo.codigo, 2);
    EXPECT_EQ(sinPeriodo.err, "Seleccione el Periodo\n");
    // The classroom is the one whose id is given letter for letter: not the number it reads as,
    // nor its name.
    for (const char* otro : {"999", "0101", "+101", " 101", "101 ", "Primero A", ""}) {
        auto sinSalon = imprimir({"--tipo", "Informe Final", "--salon", otro});
        EXPECT_EQ(sinSalon.codigo, 2) << otro;
        EXPECT_EQ(sinSalon.err, "Seleccione un Salon\n") << otro;
    }
    // The type must match letter for letter, capitals included, and a period of 5 is out of range.
    EXPECT_EQ(imprimir({"--tipo", "boletines", "--salon", "101", "--periodo", "1"}).codigo, 2);
    EXPECT_EQ(imprimir({"--tipo", "Boletines", "--salon", "101", "--periodo", "5"}).codigo, 2);
}

// 1 to 8 connections, as an option or a variable; anything else is refused before any request.
// More than one keeps them open and builds the same historic.
TEST(CliDescargar, ConnectionsAreOneToEightAndMoreBuildTheSameHistoric) {
    Entorno e;
    // The service has to allow connections to stay open before any run, or the runs with several
    // could not keep theirs.
    e.servicio.permitirPersistentes();
    struct Caso {
        std::vector<std::string> opciones;
        std::vector<std::string> entorno;
        const char* dado;
    };
    // Just outside both ends, not a number, negative, and a bad value that comes from the variable
    // instead of the option.
    const Caso rechazos[] = {
        {{"--conexiones", "0"}, {}, "0"},   {{"--conexiones", "9"}, {}, "9"},     {{"--conexiones", "x"}, {}, "x"},
        {{"--conexiones", "-1"}, {}, "-1"}, {{}, {"ORVENDAL_CONEXIONES=x"}, "x"},
    };
    for (const Caso& c : rechazos) {
        auto opciones = c.opciones;
        opciones.insert(opciones.end(), {"descargar", "--usuario", "admin"});
        auto entorno = c.entorno;
        entorno.push_back(pruebas::claveEnEntorno());
        auto s = cli(e, pruebas::opcionesCli(e, e.ajustes().archivo, opciones), entorno);
        EXPECT_EQ(s.codigo, 2) << c.dado;
        // Named as the user gave it: the option, or the variable.
        const std::string nombre = c.opciones.empty() ? "ORVENDAL_CONEXIONES" : "--conexiones";
        EXPECT_TRUE(s.err.starts_with(nombre + " debe ser un n\u00famero entero entre 1 y 8\n")) << c.dado << s.err;
    }
    EXPECT_TRUE(e.servicio.registro().empty());

    // The files of each historic, kept under the number of connections that built it.
    std::map<std::string, std::map<std::string, std::string>> historicos;
    for (const Caso& c :
         {Caso{{}, {}, "1"}, Caso{{"--conexiones", "4"}, {}, "4"}, Caso{{}, {"ORVENDAL_CONEXIONES=3"}, "3"}}) {
        // Each run gets an archive of its own, so that no run finds files left by the one before
        // and the comparison is between full downloads.
        const fs::path archivo = e.temporal.ruta() / (std::string("con-") + c.dado);
        auto opciones = c.opciones;
        opciones.insert(opciones.end(), {"descargar", "--usuario", "admin"});
        auto entorno = c.entorno;
        entorno.push_back(pruebas::claveEnEntorno());
        // The record is emptied first, so the counts below belong to this run alone.
        e.servicio.limpiarRegistro();
        auto s = cli(e, pruebas::opcionesCli(e, archivo, opciones), entorno);
        EXPECT_EQ(s.codigo, 0) << c.dado << ": " << s.err;
        EXPECT_EQ(s.out, "Listo Historico\n" + (archivo / "57-2026").string() + "\n");
        const auto registro = e.servicio.registro();
        // Counts the requests that asked the service to close the connection after the answer.
        const auto cierran = std::count_if(registro.begin(), registro.end(), [](const prueba::Peticion& p) {
            return std::find(p.cabeceras.begin(), p.cabeceras.end(),
                             std::pair<std::string, std::string>{"Connection", "close"}) != p.cabeceras.end();
        });
        // With one connection some request must ask to close; with three or four none may.
        EXPECT_EQ(cierran == 0, std::string(c.dado) != "1") << c.dado;
        // The number given is a ceiling on connections open at the same time, not a number that
        // must be reached.
        EXPECT_LE(prueba::conexionesALaVez(registro), std::stoi(c.dado));
        historicos[c.dado] = pruebas::contenido(archivo / "57-2026");
    }
    // Without this, three empty historics would be equal and the two checks below would prove
    // nothing.
    EXPECT_FALSE(historicos["1"].empty());
    EXPECT_TRUE(historicos["4"] == historicos["1"]);
    EXPECT_TRUE(historicos["3"] == historicos["1"]);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
}
#pragma GCC diagnostic pop

}  // namespace
}  // namespace orvendal
