// bash completion for orvendal-cli: what it offers for a command line as bash hands it over, and
// that it offers every subcommand and option the program itself lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "apoyo/Entorno.h"
#include "apoyo/Proceso.h"

namespace orvendal {
namespace {

std::string entreComillas(const std::string& texto) {
    std::string r = "'";
    for (char c : texto) {
        if (c == '\'')
            r += "'\\''";
        else
            r += c;
    }
    return r + "'";
}

// The completion file of the sources, as bash-completion loads it.
std::string cargar() {
    return std::string("source ").append(
        entreComillas((fs::path(ORVENDAL_FUENTES) / "empaquetado/completado/orvendal-cli").string()));
}

// COMPREPLY for `palabras` (the command line as bash splits it, the last one being completed),
// from a bash that sourced the completion file and nothing else.
std::vector<std::string> ofrecido(const std::vector<std::string>& palabras,
                                  const fs::path& directorio = fs::current_path()) {
    std::string guion = cargar();
    guion += " || exit 9\nCOMP_WORDS=(";
    for (const auto& p : palabras) guion += entreComillas(p) + " ";
    guion += ")\nCOMP_CWORD=";
    guion += std::to_string(palabras.size() - 1);
    guion += "\n_orvendal_cli\nprintf '%s\\n' \"${COMPREPLY[@]}\"\n";
    auto r = pruebas::ejecutar({.argv = {"bash", "--norc", "--noprofile", "-c", guion}, .directorio = directorio});
    EXPECT_EQ(r.estado, 0) << r.errores;
    std::vector<std::string> lineas;
    std::istringstream salida(r.salida);
    for (std::string linea; std::getline(salida, linea);)
        if (!linea.empty()) lineas.push_back(linea);
    std::sort(lineas.begin(), lineas.end());
    return lineas;
}

bool contiene(const std::vector<std::string>& lista, const std::string& valor) {
    return std::find(lista.begin(), lista.end(), valor) != lista.end();
}

const std::vector<std::string> kTipos = {"Boletines",  "Certificado Final", "Hoja Matricula",  "Informe Final",
                                         "Observador", "Paz Y Salvos",      "Planilla Trabajo"};

TEST(Completado, OffersWhatEachPlaceOfTheLineTakes) {
    struct Caso {
        std::vector<std::string> palabras;
        std::vector<std::string> exactamente;  // sorted
    };
    const Caso casos[] = {
        {{"orvendal-cli", ""},
         {"buscar", "descargar", "exportar", "historicos", "imprimir", "indexar", "login", "verificar"}},
        {{"orvendal-cli", "desc"}, {"descargar"}},
        {{"orvendal-cli", "--archivo", "/tmp", "h"}, {"historicos"}},
        {{"orvendal-cli", "descargar", "--solo"}, {"--solo-faltantes"}},
        // The value of an option is no subcommand: here the subcommand is login.
        {{"orvendal-cli", "--servicio", "imprimir", "login", "--u"}, {"--usuario"}},
        {{"orvendal-cli", "imprimir", "--s"}, {"--salon", "--servicio", "--silencioso", "--solo-descargar"}},
        {{"orvendal-cli", "imprimir", "--tipo", ""}, kTipos},
        {{"orvendal-cli", "imprimir", "--tipo", "P"}, {"Paz Y Salvos", "Planilla Trabajo"}},
        // After an opening quote, after an escaped blank, and after "=" (which bash splits off).
        {{"orvendal-cli", "imprimir", "--tipo", "\"Inf"}, {"Informe Final"}},
        {{"orvendal-cli", "imprimir", "--tipo", "'Hoja M"}, {"Hoja Matricula"}},
        {{"orvendal-cli", "imprimir", "--tipo", "Certificado\\ F"}, {"Certificado Final"}},
        {{"orvendal-cli", "imprimir", "--tipo", "=", "Obs"}, {"Observador"}},
        {{"orvendal-cli", "imprimir", "--tipo", "="}, kTipos},
        {{"orvendal-cli", "imprimir", "--tipo", "boletines"}, {}},
        {{"orvendal-cli", "--papel", ""}, {"a4", "carta", "oficio"}},
        {{"orvendal-cli", "imprimir", "--periodo", ""}, {"1", "2", "3", "4"}},
        // Free text: nothing to offer.
        {{"orvendal-cli", "login", "--usuario", ""}, {}},
        {{"orvendal-cli", "--servicio", "ht"}, {}},
    };
    for (const auto& caso : casos) {
        std::string linea;
        for (const auto& p : caso.palabras) linea += "[" + p + "]";
        EXPECT_EQ(ofrecido(caso.palabras), caso.exactamente) << linea;
    }
}

TEST(Completado, FoldersForTheArchiveAndPdfFolderButNoFiles) {
    pruebas::DirectorioTemporal t;
    fs::create_directories(t.ruta() / "mis historicos");
    fs::create_directories(t.ruta() / "mio");
    pruebas::escribir(t.ruta() / "mi-archivo.txt", "x");
    for (const char* opcion : {"--archivo", "--carpeta-pdf"})
        EXPECT_EQ(ofrecido({"orvendal-cli", opcion, "mi"}, t.ruta()),
                  (std::vector<std::string>{"mio", "mis historicos"}))
            << opcion;
}

// The options a --help lists: every "--name" on the lines that start with an option.
std::set<std::string> opcionesDeAyuda(const std::string& ayuda) {
    std::set<std::string> opciones;
    std::istringstream lineas(ayuda);
    const std::regex opcion("--[a-z][a-z0-9-]*");
    for (std::string linea; std::getline(lineas, linea);) {
        if (!linea.starts_with("  -")) continue;
        for (std::sregex_iterator i(linea.begin(), linea.end(), opcion), fin; i != fin; ++i) opciones.insert(i->str());
    }
    return opciones;
}

TEST(Completado, OffersEverySubcommandAndOptionTheProgramLists) {
    const std::string programa = pruebas::binario("orvendal-cli");
    auto ayuda = pruebas::ejecutar({programa, "--help"});
    ASSERT_EQ(ayuda.estado, 0) << ayuda.errores;

    // Subcommands are listed two spaces in, options start with a hyphen, descriptions further in.
    std::set<std::string> ordenes;
    const std::regex orden("\n  ([a-z][a-z-]*)  ");
    for (std::sregex_iterator i(ayuda.salida.begin(), ayuda.salida.end(), orden), fin; i != fin; ++i)
        ordenes.insert((*i)[1]);
    ASSERT_FALSE(ordenes.empty()) << ayuda.salida;
    auto ofrecidas = ofrecido({"orvendal-cli", ""});
    EXPECT_EQ(std::set<std::string>(ofrecidas.begin(), ofrecidas.end()), ordenes);

    auto generales = ofrecido({"orvendal-cli", "--"});
    for (const auto& opcion : opcionesDeAyuda(ayuda.salida))
        EXPECT_TRUE(contiene(generales, opcion)) << opcion << " before the subcommand";
    for (const auto& sub : ordenes) {
        auto suya = pruebas::ejecutar({programa, sub, "--help"});
        ASSERT_EQ(suya.estado, 0) << sub << ": " << suya.errores;
        auto tras = ofrecido({"orvendal-cli", sub, "--"});
        for (const auto& opcion : opcionesDeAyuda(suya.salida))
            EXPECT_TRUE(contiene(tras, opcion)) << opcion << " after " << sub;
        // The settings stand after the subcommand too.
        EXPECT_TRUE(contiene(tras, "--servicio")) << sub;
    }
}

TEST(Completado, IsRegisteredForTheProgram) {
    auto r =
        pruebas::ejecutar({"bash", "--norc", "--noprofile", "-c", cargar().append(" && complete -p orvendal-cli")});
    EXPECT_EQ(r.estado, 0) << r.errores;
    EXPECT_EQ(r.salida, "complete -F _orvendal_cli orvendal-cli\n");
}

}  // namespace
}  // namespace orvendal
