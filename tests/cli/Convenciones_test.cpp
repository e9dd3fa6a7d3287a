// The CLI's conventions: command lines against their exit status and first line of output.
#include <gtest/gtest.h>

#include "apoyo/Entorno.h"
#include "apoyo/Proceso.h"
#include "apoyo/Variable.h"

namespace orvendal {
namespace {

using pruebas::Entorno;

// With no newline, find gives npos and substr keeps the whole text, so empty output yields an
// empty string. Rows that expect "" rely on that.
std::string primeraLinea(const std::string& texto) { return texto.substr(0, texto.find('\n')); }

// Each row of the table runs the real program as a process of its own, with its settings folders
// pointed inside the temporary directory. The checks common to all rows come first, then extra
// ones chosen by the row's first argument or by the line it printed.
TEST(CliConvenciones, EachCommandLineGivesItsStatusAndFirstLine) {
    Entorno e;
    const std::string origen = e.servicio.origen();
    // Only a path: the folder is not created here, so rows that use it run without a user settings
    // file.
    const fs::path usuario = e.temporal.ruta() / "usuario";
    const fs::path conServicio = e.temporal.ruta() / "con-servicio";
    fs::create_directories(conServicio / "orvendal");
    // A comment line comes before the setting, so the rows that log in through this file also show
    // that such lines are skipped.
    pruebas::escribir(conServicio / "orvendal" / "orvendal.conf", "# del colegio\nservicio = " + origen + "\n");
    const fs::path malo = e.temporal.ruta() / "malo";
    fs::create_directories(malo / "orvendal");
    // The line without its equals sign is the first of the file, hence the ":1:" in the message
    // that row expects.
    pruebas::escribir(malo / "orvendal" / "orvendal.conf", "servicio " + origen + "\n");
    const std::string archivo = (e.temporal.ruta() / "Orvendal").string();

    struct Caso {
        std::vector<std::string> args;
        fs::path configuracion;  // the user's settings folder
        int estado;
        // Independent of the exit status: the -q and -v rows succeed with 0 and still have their
        // standard error examined.
        bool enSalida;  // the first line is standard output's; otherwise standard error's
        // Compared whole, unless it ends in "azar=": then it is only the start of the line. An
        // empty value demands an empty first line.
        std::string primera;
        // The empty initialiser lets a row leave this last field out.
        std::vector<std::string> entorno{};  // besides the password
    };
    // Rows run in this order and some share `archivo`. The historicos row that expects empty
    // output stands before the -q row, which downloads into that same archive.
    const std::vector<Caso> casos = {
        {{"--version"}, usuario, 0, true, "orvendal-cli 4.0.0"},
        {{"desacrgar"},
         usuario,
         2,
         false,
         "orden desconocida \u00abdesacrgar\u00bb; \u00bfquiso decir \u00abdescargar\u00bb?"},
        {{"--archivo", archivo, "zzz", "--usuario", "x"},
         usuario,
         2,
         false,
         "orden desconocida \u00abzzz\u00bb; las \u00f3rdenes son: login, descargar, historicos, verificar, indexar, "
         "buscar, exportar, imprimir"},
        {{},
         usuario,
         2,
         false,
         "falta la orden (una de: login, descargar, historicos, verificar, indexar, buscar, "
         "exportar, imprimir)"},
        {{"--pausa-ms", "-1", "historicos"},
         usuario,
         2,
         false,
         "--pausa-ms debe ser un n\u00famero entero entre 0 y 60000"},
        {{"--pausa-ms", "1e999", "historicos"},
         usuario,
         2,
         false,
         "--pausa-ms debe ser un n\u00famero entero entre 0 y 60000"},
        // A bad value from a variable is said with the variable's name; the option, given, wins.
        {{"historicos"},
         usuario,
         2,
         false,
         "ORVENDAL_CONEXIONES debe ser un n\u00famero entero entre 1 y 8",
         {"ORVENDAL_CONEXIONES=abc"}},
        {{"--conexiones", "9", "historicos"},
         usuario,
         2,
         false,
         "--conexiones debe ser un n\u00famero entero entre 1 y 8",
         {"ORVENDAL_CONEXIONES=abc"}},
        {{"--conexiones", "2", "--archivo", archivo, "historicos"}, usuario, 0, true, "", {"ORVENDAL_CONEXIONES=abc"}},
        // Help is given whatever else is wrong.
        {{"descargar", "--help"},
         usuario,
         0,
         true,
         "Inicia sesi\u00f3n y descarga el hist\u00f3rico del a\u00f1o actual",
         {"ORVENDAL_PAUSA_MS=-5"}},
        {{"login", "--help"},
         usuario,
         0,
         true,
         "Inicia sesi\u00f3n y muestra los valores de la sesi\u00f3n y los salones"},
        {{"login"}, usuario, 2, false, "--usuario es obligatorio"},
        {{"--servcio", "x", "historicos"}, usuario, 2, false, "no se esperaba: --servcio x"},
        {{"login", "--usuario", "admin"}, usuario, 2, false, "No hay ning\u00fan servicio configurado."},
        {{"login", "--usuario", "admin"},
         malo,
         2,
         false,
         (malo / "orvendal" / "orvendal.conf").string() + ":1: falta el signo \u00ab=\u00bb (cada l\u00ednea es "
                                                          "\u00abclave = valor\u00bb)"},
        {{"login", "--usuario", "admin"}, conServicio, 0, true, "idcolegio=57"},
        {{"-q", "--archivo", archivo, "--pausa-ms", "0", "descargar", "--usuario", "admin"}, conServicio, 0, false, ""},
        {{"-v", "login", "--usuario", "admin"},
         conServicio,
         0,
         false,
         "GET " + origen + "/querys/quorvexo/login.php?azar="},
        // Over kept connections the requests are told the same.
        {{"-v", "--conexiones", "2", "login", "--usuario", "admin"},
         conServicio,
         0,
         false,
         "GET " + origen + "/querys/quorvexo/login.php?azar="},
    };
    // Sets both the user's and the system's settings locations, so that a configuration installed
    // on the machine running the tests cannot change a row's result. The row's own variables are
    // added last.
    auto entornoDe = [&](const Caso& c) {
        std::vector<std::string> entorno = {
            pruebas::claveEnEntorno(),
            std::string(pruebas::kCarpetaAjustesUsuario).append("=").append(c.configuracion.string()),
            std::string(pruebas::kCarpetasAjustesSistema).append("=").append((e.temporal.ruta() / "sistema").string())};
        entorno.insert(entorno.end(), c.entorno.begin(), c.entorno.end());
        return entorno;
    };
    for (const Caso& c : casos) {
        // A copy, because the row's arguments are needed again below without the program's path in
        // front.
        auto args = c.args;
        args.insert(args.begin(), pruebas::binario("orvendal-cli"));
        auto r = pruebas::ejecutar({.argv = args, .entorno = entornoDe(c), .directorio = e.temporal.ruta()});
        std::string linea;
        for (const auto& a : c.args) linea += " " + a;
        EXPECT_EQ(r.estado, c.estado) << linea << "\n" << r.errores;
        const std::string primera = primeraLinea(c.enSalida ? r.salida : r.errores);
        // The rest of a request line varies from run to run, its time in milliseconds for one, so
        // the table can fix only the beginning.
        if (c.primera.ends_with("azar="))
            EXPECT_TRUE(primera.starts_with(c.primera)) << linea << "\n" << primera;
        else
            EXPECT_EQ(primera, c.primera) << linea << "\n" << r.errores;
        // The row without arguments has no front element, and calling front() on an empty vector
        // is undefined.
        const std::string primero = c.args.empty() ? "" : c.args.front();
        // Takes in both --pausa-ms rows. Everything after the first newline must equal the hint,
        // so a third line would fail; with no newline at all, npos + 1 wraps to 0 and the whole
        // text is compared, which fails too.
        if (primero == "desacrgar" || primero == "--pausa-ms") {
            EXPECT_EQ(r.errores.substr(r.errores.find('\n') + 1), "Use --help para m\u00e1s informaci\u00f3n.\n");
        }
        // The comparison above saw only the first line; quiet means that nothing at all follows it
        // either.
        if (primero == "-q") {
            EXPECT_EQ(r.errores, "") << linea;
        }
        if (primero == "-v") {
            // Each request with its status and time; the password masked in the login's.
            EXPECT_NE(primera.find("&user=admin&pwd=***: 200, "), std::string::npos) << primera;
            EXPECT_TRUE(primera.ends_with(" ms")) << primera;
            // Searches all of standard error, not just the login's line, since a later message
            // could also reveal the password.
            EXPECT_EQ(r.errores.find("admin-2026"), std::string::npos) << r.errores;
            // A request after the login must be logged as well.
            EXPECT_NE(r.errores.find("/querys/quorvexo/salones.php?azar="), std::string::npos) << r.errores;
        }
        // Chosen by what was printed, not by the row. If the message changed, this block would be
        // skipped, but the first-line comparison has already failed by then.
        if (primera.starts_with("No hay ning\u00fan servicio")) {
            EXPECT_NE(r.errores.find("--servicio"), std::string::npos);
            EXPECT_NE(r.errores.find("ORVENDAL_SERVICIO"), std::string::npos);
            // The message must give the full path of the settings file the user could write, even
            // though that file does not exist.
            EXPECT_NE(r.errores.find((usuario / "orvendal" / "orvendal.conf").string()), std::string::npos)
                << r.errores;
        }
    }
    // None of the refusals asked the service anything.
    for (const auto& p : e.peticiones()) EXPECT_EQ(p.find("zzz"), std::string::npos);
}

// Runs each program twice: once for its help, then with two unknown options.
TEST(CliConvenciones, HelpShowsTheExitStatusesTheVariablesAndTheFiles) {
    for (const char* programa : {"orvendal-cli", "orvendal-imprimir", "orvendal-servicio-prueba"}) {
        auto r = pruebas::ejecutar({pruebas::binario(programa), "--help"});
        EXPECT_EQ(r.estado, 0) << programa << r.errores;
        EXPECT_TRUE(r.salida.find("Uso: ") != std::string::npos) << programa;
        EXPECT_NE(r.salida.find("Estados de salida:\n"), std::string::npos) << programa;
        EXPECT_NE(r.salida.find("  2  uso incorrecto"), std::string::npos) << programa;
        // The headings must be the Spanish ones checked above, with no English ones left beside
        // them.
        EXPECT_EQ(r.salida.find("Usage"), std::string::npos) << programa;
        EXPECT_EQ(r.salida.find("Options"), std::string::npos) << programa;
        // The test service is left out of the checks on the printer variable and the settings
        // file.
        if (std::string(programa) != "orvendal-servicio-prueba") {
            EXPECT_NE(r.salida.find("variable:ORVENDAL_IMPRESORA"), std::string::npos) << programa;
#if defined(_WIN32)
            // The help shows the variable's name unexpanded, with single backslashes; they are
            // doubled here only as C++ escapes.
            EXPECT_NE(r.salida.find("%APPDATA%\\orvendal\\orvendal.conf"), std::string::npos) << programa;
#else
            EXPECT_NE(r.salida.find("/etc/xdg/orvendal/orvendal.conf"), std::string::npos) << programa;
#endif
        }
        std::vector<std::string> mala = {pruebas::binario(programa), "--no-existe", "--y-otra"};
        // Without an order the program would have a second thing to complain about, as the "falta
        // la orden" row above shows. The added words are accepted, so the message names only the
        // two options.
        if (std::string(programa) == "orvendal-cli") mala.push_back("historicos");
        if (std::string(programa) == "orvendal-imprimir") mala.push_back("pagina.html");
        auto mal = pruebas::ejecutar(mala);
        EXPECT_EQ(mal.estado, 2) << programa;
        // Both unknown options are reported together, in the order given, and nothing else may
        // appear on standard error.
        EXPECT_EQ(mal.errores, "no se esperaba: --no-existe --y-otra\nUse --help para m\u00e1s informaci\u00f3n.\n")
            << programa;
    }
}

}  // namespace
}  // namespace orvendal
