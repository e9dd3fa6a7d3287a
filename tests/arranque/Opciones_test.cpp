// The settings: option over variable over the user's file over the system's file over the
// default, and a settings file's malformed line refused with its file and line.
#include "arranque/Opciones.h"

#include <gtest/gtest.h>

#include "apoyo/Entorno.h"
#include "apoyo/Variable.h"
#include "arranque/ArchivoAjustes.h"
#include "plataforma/Rutas.h"

namespace orvendal {
namespace {

using pruebas::DirectorioTemporal;
using pruebas::Variable;

// Settings files of a user and of the system in a temporary folder, as XDG names them (on Windows
// the one system folder is "sistema").
struct Carpetas {
    // Must stay the first member: members are initialised in the order they are declared, and the
    // variables below take their values from its path.
    DirectorioTemporal t;
    Variable usuario{pruebas::kCarpetaAjustesUsuario, (t.ruta() / "usuario").string()};
#if defined(_WIN32)
    Variable sistema{pruebas::kCarpetasAjustesSistema, (t.ruta() / "sistema").string()};
#else
    // Two folders joined by a colon, as XDG writes a list. "sistema" stands before "otro", so its
    // settings win where both files give the same key.
    Variable sistema{"XDG_CONFIG_DIRS", (t.ruta() / "sistema").string() + ":" + (t.ruta() / "otro").string()};
#endif
    fs::path archivoUsuario() const { return t.ruta() / "usuario" / "orvendal" / "orvendal.conf"; }
    // `cual` picks one of the two system folders; without it, the stronger one.
    fs::path archivoSistema(const char* cual = "sistema") const {
        return t.ruta() / cual / "orvendal" / "orvendal.conf";
    }
    // The settings file lies two folders below the temporary one, and neither is there until a
    // test writes a file.
    void escribir(const fs::path& ruta, const std::string& texto) const {
        fs::create_directories(ruta.parent_path());
        pruebas::escribir(ruta, texto);
    }
};

// What one run over a command line leaves behind. When `salida` has a value the parser has already
// ended the run, and the other fields keep their initial values.
struct Analisis {
    std::optional<int> salida;
    Resultado<> archivos;
    Ajustes ajustes;
    bool servicioDado = false;
};

// Goes through the settings in the order a program does: parse the command line, read the settings
// files, then resolve the values. A failure in the files is kept in `archivos` for the test to
// look at, and resolving is tried all the same.
Analisis analizar(std::vector<std::string> args) {
    CLI::App app;
    arranque::enEspanol(app);
    arranque::OpcionesAjustes opciones;
    opciones.agregar(app);
    // The parser takes the first argument as the program's name, so one is put before the real
    // ones.
    args.insert(args.begin(), "programa");
    // These pointers look into the strings of `args`, so they are taken only after the insertion
    // above, which could move the strings.
    std::vector<const char*> argv;
    for (const auto& a : args) argv.push_back(a.c_str());
    std::ostringstream out, err;
    Analisis a;
    a.salida = arranque::analizar(app, static_cast<int>(argv.size()), argv.data(), out, err);
    if (a.salida) return a;
    // The files are read after the command line has been parsed, and `app` is handed over again so
    // that they can be set against what it was given.
    a.archivos = opciones.leerArchivos(app);
    a.servicioDado = opciones.servicioDado();
    // If resolving fails, `ajustes` stays as it was built by default.
    if (auto r = opciones.resolver()) a.ajustes = r.valor();
    return a;
}

// Every source present in a case writes its own number into both settings, so the number that
// comes out tells which source won. With 1, 2, 3 and 4 all present the result must be 1; with only
// 4, the system's file is left to decide.
TEST(Ajustes, OptionOverVariableOverUserFileOverSystemFileOverDefault) {
    struct Caso {
        // An empty optional leaves that source out of the case altogether, which is not the same
        // as giving it an empty value.
        std::optional<std::string> opcion, variable, usuario, sistema;
        int pausa;
        std::string servicio;
    };
    const Caso casos[] = {
        {"1", "2", "3", "4", 1, "http://127.0.0.1:1"},
        {std::nullopt, "2", "3", "4", 2, "http://127.0.0.1:2"},
        {std::nullopt, std::nullopt, "3", "4", 3, "http://127.0.0.1:3"},
        {std::nullopt, std::nullopt, std::nullopt, "4", 4, "http://127.0.0.1:4"},
        {std::nullopt, std::nullopt, std::nullopt, std::nullopt, 500, kServicioPorDefecto},
        {"1", std::nullopt, std::nullopt, "4", 1, "http://127.0.0.1:1"},
        {std::nullopt, "2", std::nullopt, "4", 2, "http://127.0.0.1:2"},
        {"1", std::nullopt, "3", std::nullopt, 1, "http://127.0.0.1:1"},
    };
    for (const Caso& c : casos) {
        Carpetas carpetas;
        auto linea = [](const std::string& n) { return "pausa-ms = " + n + "\nservicio=http://127.0.0.1:" + n + "\n"; };
        // The user's file also starts with a comment and a blank line, which must be passed over
        // without an error.
        if (c.usuario) carpetas.escribir(carpetas.archivoUsuario(), std::string("# mío\n\n").append(linea(*c.usuario)));
        if (c.sistema) carpetas.escribir(carpetas.archivoSistema(), linea(*c.sistema));
        // Optionals, so that the variables are set only in the cases that have them and end with
        // the iteration, before the next case begins.
        std::optional<Variable> pausa, servicio;
        if (c.variable) {
            pausa.emplace("ORVENDAL_PAUSA_MS", *c.variable);
            servicio.emplace("ORVENDAL_SERVICIO", "http://127.0.0.1:" + *c.variable);
        }
        std::vector<std::string> args;
        // One option is given as two arguments and the other joined by an equals sign; both forms
        // must win over the other sources.
        if (c.opcion) args = {"--pausa-ms", *c.opcion, "--servicio=http://127.0.0.1:" + *c.opcion};
        const Analisis a = analizar(args);
        ASSERT_FALSE(a.salida);
        ASSERT_TRUE(a.archivos) << a.archivos.error().que << ": " << a.archivos.error().motivo;
        EXPECT_EQ(a.ajustes.pausaMs, c.pausa) << c.pausa;
        EXPECT_EQ(a.ajustes.origenServicio, c.servicio) << c.pausa;
        // The service counts as given whichever source named it. Only the case with no source at
        // all, which ends with the default, expects false.
        EXPECT_EQ(a.servicioDado, c.servicio != kServicioPorDefecto) << c.pausa;
    }
}

TEST(Ajustes, TheFirstSystemFolderWinsAndEverySettingWithAVariableIsAKey) {
    Carpetas carpetas;
#if defined(_WIN32)
    // One system folder: what the second one gives on POSIX is the system file's own here.
    carpetas.escribir(carpetas.archivoSistema(),
                      "papel = oficio\r\ncomando-abrir = abrir-esto\r\nimpresora = lejana\r\narchivo = /tmp/otro\r\n");
#else
    // The two system files are merged key by key, not chosen whole: papel is in both and comes
    // from "sistema" as oficio, while archivo is only in "otro" and still counts.
    carpetas.escribir(carpetas.archivoSistema("otro"), "papel = a4\nimpresora = lejana\narchivo = /tmp/otro\n");
    // The lines end in CRLF, and the values are compared without the carriage return.
    carpetas.escribir(carpetas.archivoSistema(), "papel = oficio\r\ncomando-abrir = abrir-esto\r\n");
#endif
    // A UTF-8 byte order mark, leading blanks, a tab before the equals sign and trailing blanks
    // are all dropped, yet the blanks inside the value stay. This value also wins over "lejana"
    // from the system.
    carpetas.escribir(carpetas.archivoUsuario(), "\xEF\xBB\xBF  impresora\t=  cerca de aqui  \n");
    const Analisis a = analizar({});
    ASSERT_TRUE(a.archivos) << a.archivos.error().que << ": " << a.archivos.error().motivo;
    EXPECT_EQ(a.ajustes.papel, "oficio");
    EXPECT_EQ(a.ajustes.impresora, "cerca de aqui");
    EXPECT_EQ(a.ajustes.comandoAbrir, "abrir-esto");
    EXPECT_EQ(a.ajustes.archivo, "/tmp/otro");
}

TEST(Ajustes, AMalformedLineIsRefusedWithItsFileAndLine) {
    struct Caso {
        std::string linea;
        // Only the start is compared, so that the list of known settings can grow without touching
        // this case.
        std::string motivo;  // the reason's start
    };
    const Caso casos[] = {
        {"servicio https://colegio.example.org", "falta el signo \u00ab=\u00bb"},
        {"= 3", "falta la clave"},
        {"pausa-ms =", "falta el valor de \u00abpausa-ms\u00bb"},
        {"pausa = 3", "ajuste desconocido \u00abpausa\u00bb; los ajustes son: archivo, carpeta-pdf,"},
        {"clave = secreta", "la contrase\u00f1a no se guarda en un archivo"},
        {"pausa-ms = -1", "pausa-ms debe ser un n\u00famero entero entre 0 y 60000"},
        {"pausa-ms = 1e9", "pausa-ms debe ser un n\u00famero entero entre 0 y 60000"},
        {"papel = tabloide", "papel debe ser uno de: carta, oficio, a4 (no \u00abtabloide\u00bb)"},
    };
    for (const Caso& c : casos) {
        // The same line is tried in the user's file and in the system's, since the error must name
        // the one it came from.
        for (bool delUsuario : {true, false}) {
            Carpetas carpetas;
            const fs::path archivo = delUsuario ? carpetas.archivoUsuario() : carpetas.archivoSistema();
            // A comment takes the first line, so the faulty one is the second and the error ends
            // in ":2". Comment lines are therefore counted.
            carpetas.escribir(archivo, "# ajustes\n" + c.linea + "\n");
            // The option's value wins, yet the line is still refused.
            const Analisis a = analizar({"--pausa-ms", "7", "--papel", "a4"});
            ASSERT_FALSE(a.archivos) << c.linea;
            EXPECT_EQ(a.archivos.error().que, utf8DeRuta(archivo).append(":2")) << c.linea;
            EXPECT_TRUE(a.archivos.error().motivo.starts_with(c.motivo)) << a.archivos.error().motivo;
        }
    }
}

}  // namespace
}  // namespace orvendal
