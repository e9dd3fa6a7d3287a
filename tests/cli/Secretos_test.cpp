// The password never shows: not on stdout or stderr, not in a message, a progress text or a list
// of failures, neither as typed nor percent-encoded.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "apoyo/Entorno.h"
#include "apoyo/Proceso.h"
#include "apoyo/SistemaCaptura.h"
#include "descarga/Descarga.h"
#include "impresion/ColaImpresion.h"
#include "impresion/LineaSalon.h"
#include "impresion/Lotes.h"
#include "plataforma/Texto.h"
#include "plataforma/Url.h"
#include "servicio/Alumnos.h"
#include "servicio/InicioSesion.h"
#include "servicio/Materias.h"
#include "servicio/Salones.h"

namespace orvendal {
namespace {

using pruebas::Entorno;

const std::string kClave = "S\u00e9cr\u00e9to #1&x=%41";

// The account holds the password in Windows-1252, while the tests hand it to the program in UTF-8.
prueba::Escuela conClave() {
    prueba::Escuela e = prueba::escuelaMuestra();
    e.usuarios.push_back({"tesorera", texto::utf8ACp1252(kClave), "57,SECRETARIA"});
    return e;
}

// Both encodings, each plain and percent-encoded, so a leak is found on either side of the
// conversion.
std::vector<std::string> formas() {
    const std::string cp1252 = texto::utf8ACp1252(kClave);
    return {kClave, cp1252, url::codificarComponente(cp1252), url::codificarComponente(kClave)};
}

// The failure message names the place and does not print the text searched.
void sinClave(const std::string& texto, const std::string& donde) {
    for (const auto& forma : formas())
        EXPECT_EQ(texto.find(forma), std::string::npos) << donde << " shows the password";
}

TEST(Secretos, NothingTheCliWritesHoldsThePassword) {
    Entorno e(conClave());
    // Failures are set on purpose, so that the error messages and the list of failures are written
    // and searched as well.
    e.servicio.fallar("/images/bg.gif", {.estado = 404});
    e.servicio.fallar("/alumnos/57/2010/pazYsalvo/*", {.estado = 500});
    const std::vector<std::string> base =
        pruebas::comandoCli(e, e.ajustes().archivo, {"--comando-imprimir", "/bin/true"});
    const std::vector<std::vector<std::string>> corridas = {
        {"login", "--usuario", "tesorera"},
        {"descargar", "--usuario", "tesorera"},
        {"imprimir", "--usuario", "tesorera", "--tipo", "Paz Y Salvos", "--salon", "101"},
        {"imprimir", "--usuario", "tesorera", "--tipo", "Hoja Matricula", "--salon", "201"},
        {"login", "--usuario", "tesorera", "--servicio", "http://127.0.0.1:1"},
    };
    for (const auto& args : corridas) {
        auto argv = base;
        argv.insert(argv.end(), args.begin(), args.end());
        auto r = pruebas::ejecutar(argv, {pruebas::claveEnEntorno(kClave)});
        // Some of these runs are bound to fail, the last for want of a service, so other exit
        // codes are accepted and 3 alone is ruled out.
        EXPECT_NE(r.estado, 3) << args[0] << ": " << r.errores;
        sinClave(r.salida + r.errores, args[0]);
    }
}

TEST(Secretos, NoProgramTheCliStartsHasThePasswordInItsEnvironment) {
    Entorno e(conClave());
    // The print command leaves its environment beside the page it was given, one variable a line.
#if defined(_WIN32)
    const fs::path guion = e.temporal.ruta() / "volcar.cmd";
    pruebas::escribir(guion, "@echo off\r\nset > \"%~1.tmp\"\r\nmove /y \"%~1.tmp\" \"%~1.entorno\" >nul\r\n");
    const std::string volcar = "C:\\windows\\system32\\cmd.exe /d /c " + guion.string();
    const std::string finLinea = "\r\n";
#else
    // The last `sh` becomes `$0`, so the page the program appends arrives as `$1`. Writing to a
    // .tmp file and renaming it means that a .entorno file is complete as soon as it exists.
    const std::string volcar = "/bin/sh -c 'env > \"$1.tmp\" && mv \"$1.tmp\" \"$1.entorno\"' sh";
    const std::string finLinea = "\n";
#endif
    auto argv = pruebas::comandoCli(e, e.ajustes().archivo,
                                    {"--comando-imprimir", volcar, "imprimir", "--usuario", "tesorera", "--tipo",
                                     "Paz Y Salvos", "--salon", "101"});
    // The second variable is a control: finding it in the dump shows that the environment is
    // passed on, so the password's absence is not due to an empty one.
    auto r = pruebas::ejecutar(argv, {pruebas::claveEnEntorno(kClave), "ORVENDAL_PRUEBA_OTRA=sigue"});
    ASSERT_EQ(r.estado, 0) << r.errores;
    const fs::path paginas = e.historico() / "archivos" / "pazysalvos";
    // Picks pages by their last extension; a dump such as 1001.html.entorno has .entorno and is
    // left out.
    std::vector<fs::path> impresas;
    for (const auto& f : fs::directory_iterator(paginas))
        if (f.path().extension() == ".html") impresas.push_back(f.path());
    ASSERT_FALSE(impresas.empty());
    for (const fs::path& pagina : impresas) {
        const fs::path volcado = pagina.string() + ".entorno";
        // The print command may finish after the program does, so each dump is given up to 100
        // waits of 50 ms, five seconds.
        for (int i = 0; i < 100 && !fs::exists(volcado); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const std::string entorno = pruebas::leer(volcado);
        EXPECT_NE(entorno.find("ORVENDAL_PRUEBA_OTRA=sigue" + finLinea), std::string::npos)
            << volcado << ": " << entorno;
        // The variable must be gone by name, and the search after it makes sure its value is not
        // there under another name.
        EXPECT_EQ(entorno.find("ORVENDAL_CLAVE"), std::string::npos) << volcado << ": " << entorno;
        sinClave(entorno, volcado.string());
    }
}

TEST(Secretos, NothingTheRoutinesTellTheirFrontEndHoldsThePassword) {
    Entorno e(conClave());
    // An empty reply makes one report fail, so that the download's list of failures has something
    // to search.
    e.servicio.fallar("/salones/57/2010/infoFinal/1003/quorvexo/", {.vacio = true});
    // As the window runs them: login, classroom list, download, then a batch of its own.
    const std::string& origen = e.ajustes().origenServicio;
    auto login = iniciarSesion(e.tarea.cliente(), origen, "tesorera", kClave);
    ASSERT_TRUE(login) << mensajeRechazo(login.error());
    // The session must be in place before the download, and before the batch's own task is built
    // on the same values.
    e.valores = login->sesion;
    const Salones& salones = login->salones;
    Alumnos alumnos;
    Materias materias;
    Recuento cuenta = descargarHistorico(e.tarea, salones, alumnos, materias).valor();
    pruebas::SistemaCaptura sistema;
    AvisosCola avisos;
    ColaImpresion cola(OpcionesCola{}, sistema, avisos);
    ASSERT_FALSE(salones.lineas().empty());
    Tarea tareaLote(e.contexto, e.valores, e.seguimiento);
    auto lote = ejecutarLote(tareaLote, cola,
                             {.tipo = *tipoPorNombre("Informe Final"), .salon = leerSalon(salones.lineas()[0])});
    ASSERT_TRUE(lote);
    // Gathers in one text what a front end would be given: classroom lines, stage titles, items,
    // messages and the failures of both routines. The classroom lines are converted from
    // Windows-1252 first.
    std::string visto;
    const pruebas::SeguimientoGrabado& s = e.seguimiento;
    for (const auto& l : salones.lineas()) visto += texto::cp1252AUtf8(l) + "\n";
    for (const auto& etapa : s.etapas) visto += etapa.titulo + "\n";
    visto += s.rotulo + "\n";
    for (const auto& elemento : s.elementos) visto += elemento + "\n";
    for (const auto& m : s.mensajes) visto += m + "\n";
    for (const Recuento* c : {&cuenta, &lote.valor()})
        for (const auto& f : c->fallos) visto += f.que + " " + f.motivo + "\n";
    // These two checks keep the search from passing on an empty text: there was a failure, and a
    // known item was recorded.
    EXPECT_FALSE(cuenta.fallos.empty());
    EXPECT_NE(visto.find("Informe Final (1001)"), std::string::npos);
    sinClave(visto, "the front end");
}

}  // namespace
}  // namespace orvendal
