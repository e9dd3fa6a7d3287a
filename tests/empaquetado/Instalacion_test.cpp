// `cmake --install` puts every file where Debian looks for it, with the modes a package gives
// them, and what it installs works from there.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "apoyo/Entorno.h"
#include "apoyo/Proceso.h"
#include "plataforma/Version.h"

namespace orvendal {
namespace {

// The file list and the manual page test both go by this list, so a program added here is expected
// in bin and, where manual pages are built, with a page of its own.
std::vector<std::string> programas() {
    std::vector<std::string> lista = {"orvendal-cli", "orvendal-servicio-prueba", "orvendal-imprimir"};
#ifdef ORVENDAL_CON_VENTANA
    lista.push_back("orvendal");
#endif
    return lista;
}

// The build supplies the sizes as a comma-separated list, which becomes the elements of the array.
constexpr int kLados[] = {ORVENDAL_LADOS_ICONO};

// Where hicolor keeps an icon of `lado` pixels: "share/icons/hicolor/48x48".
std::string carpetaIcono(int lado) {
    const std::string medida = std::to_string(lado);
    return std::string("share/icons/hicolor/").append(medida).append("x").append(medida);
}

// The build installed under a temporary prefix, as `cmake --install build --prefix DIR` does.
class Instalacion : public ::testing::Test {
  protected:
    // Every test gets an install of its own. A failed assertion here is fatal, so GoogleTest does
    // not run the test body on a half-installed tree.
    void SetUp() override {
        raiz_ = temporal_.ruta() / "usr";
        auto r = pruebas::ejecutar({ORVENDAL_CMAKE, "--install", ORVENDAL_CONSTRUCCION, "--prefix", raiz_.string()});
        ASSERT_EQ(r.estado, 0) << r.salida << r.errores;
    }
    // The path must be relative: joining an absolute one would discard raiz_ and look at the real
    // system.
    fs::path ruta(const std::string& relativa) const { return raiz_ / relativa; }
    fs::path raiz_;

  private:
    // raiz_ points into this folder, so both belong to the fixture and last as long as the test.
    pruebas::DirectorioTemporal temporal_;
};

// A value of a "Clave=valor" line of a desktop entry.
std::string valorEntrada(const std::string& entrada, const std::string& clave) {
    std::smatch m;
    // The key has to start a line, so "Icon" is not found inside a longer key. The first match
    // wins, and a missing key gives an empty string. The key goes into the pattern as it is, so it
    // must hold no characters special to a regular expression.
    if (!std::regex_search(entrada, m, std::regex("(^|\n)" + clave + "=([^\n]*)"))) return "";
    return m[2];
}

// A PNG's width and height, from its header chunk.
std::pair<int, int> medidasPng(const std::string& bytes) {
    // The signature takes 8 bytes and the header chunk's length and type another 8, so the width
    // starts at 16 and the height at 20, ending at byte 23. Anything shorter, or without "PNG"
    // after the first byte, gives 0 by 0, which matches no icon size.
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {0, 0};
    auto numero = [&](std::size_t desde) {
        int n = 0;
        // The highest byte comes first: 0, 0, 1, 0 gives 256. The cast keeps bytes above 127 from
        // counting as negative where char is signed.
        for (std::size_t i = desde; i < desde + 4; ++i) n = n * 256 + static_cast<unsigned char>(bytes[i]);
        return n;
    };
    return {numero(16), numero(20)};
}

TEST_F(Instalacion, EveryFileGoesWhereDebianLooksForItAndNothingElse) {
    // These are expected in every build; what follows depends on whether the window and the manual
    // pages were built.
    std::set<std::string> esperados = {
        "share/bash-completion/completions/orvendal-cli",
        "share/doc/orvendal/README.md",
        "share/doc/orvendal/CHANGELOG.md",
        "share/doc/orvendal/LICENSE",
        "share/doc/orvendal/copyright",
        "share/doc/orvendal/changelog.gz",
    };
    for (const auto& programa : programas()) {
        esperados.insert("bin/" + programa);
#ifdef ORVENDAL_CON_MAN
        esperados.insert("share/man/man1/" + programa + ".1.gz");
#endif
    }
#ifdef ORVENDAL_CON_VENTANA
    esperados.insert("share/applications/org.orvendal.historicos.desktop");
    esperados.insert("share/metainfo/org.orvendal.historicos.metainfo.xml");
    esperados.insert("share/icons/hicolor/scalable/apps/orvendal.svg");
    for (int lado : kLados) esperados.insert(carpetaIcono(lado) + "/apps/orvendal.png");
#endif
    // The pages the README links and their pictures, so that the installed copy's links hold.
    for (const auto& pagina : fs::directory_iterator(fs::path(ORVENDAL_FUENTES) / "doc"))
        if (pagina.path().extension() == ".png" || pagina.path().extension() == ".md")
            esperados.insert(std::string("share/doc/orvendal/doc/").append(pagina.path().filename().string()));

    // Files are gathered first and compared as a whole set, so a stray file fails the test just as
    // a missing one does.
    std::set<std::string> hallados;
    for (const auto& entrada : fs::recursive_directory_iterator(raiz_)) {
        const auto modo = fs::status(entrada.path()).permissions();
        const std::string relativa = fs::relative(entrada.path(), raiz_).string();
        // Folders are checked for their mode only and stay out of the set, which lists files.
        if (entrada.is_directory()) {
            EXPECT_EQ(modo, fs::perms(0755)) << relativa;
            continue;
        }
        hallados.insert(relativa);
        // Only what lies in bin may be executed; any other file must have exactly 0644.
        const bool programa = relativa.starts_with("bin/");
        EXPECT_EQ(modo, fs::perms(programa ? 0755 : 0644)) << relativa;
    }
    EXPECT_EQ(hallados, esperados);
}

#ifdef ORVENDAL_CON_VENTANA
TEST_F(Instalacion, IconsAreSquareAtTheSizeTheirFolderNames) {
    for (int lado : kLados) {
        const std::string carpeta = carpetaIcono(lado);
        // The size is read from the picture itself, so an icon put in the wrong size's folder is
        // noticed.
        auto [ancho, alto] = medidasPng(pruebas::leer(ruta(carpeta + "/apps/orvendal.png")));
        EXPECT_EQ(ancho, lado) << carpeta;
        EXPECT_EQ(alto, lado) << carpeta;
    }
    const std::string svg = pruebas::leer(ruta("share/icons/hicolor/scalable/apps/orvendal.svg"));
    std::smatch caja;
    // The backslash before the last quote keeps the raw string from ending there, since a closing
    // parenthesis followed by a quote would finish it. The regular expression reads it as a plain
    // quote.
    ASSERT_TRUE(std::regex_search(svg, caja, std::regex(R"(viewBox="0 0 ([0-9]+) ([0-9]+)\")"))) << svg;
    EXPECT_EQ(caja[1], caja[2]);
}

TEST_F(Instalacion, TheMenuEntryStartsAnInstalledProgramWithAnInstalledIcon) {
    const std::string entrada = pruebas::leer(ruta("share/applications/org.orvendal.historicos.desktop"));
    const std::string orden = valorEntrada(entrada, "Exec");
    // Exec may carry arguments, so only the part before the first blank is the program. Without a
    // blank, find returns npos and substr keeps the whole value.
    EXPECT_TRUE(fs::exists(ruta("bin") / orden.substr(0, orden.find(' ')))) << orden;
    const std::string icono = valorEntrada(entrada, "Icon");
    // Icon is a bare name; the folder and the extension are added here.
    EXPECT_TRUE(fs::exists(ruta("share/icons/hicolor/scalable/apps/" + icono + ".svg"))) << icono;
    EXPECT_EQ(valorEntrada(entrada, "Terminal"), "false");

    // The metadata names the entry and the programs it provides; its id is the entry's name.
    const std::string metadatos = pruebas::leer(ruta("share/metainfo/org.orvendal.historicos.metainfo.xml"));
    EXPECT_NE(metadatos.find("<id>org.orvendal.historicos</id>"), std::string::npos);
    EXPECT_NE(metadatos.find("<launchable type=\"desktop-id\">org.orvendal.historicos.desktop</launchable>"),
              std::string::npos);
    // The expression needs a name because the iterator keeps a pointer to it while the loop runs.
    const std::regex binario("<binary>([^<]+)</binary>");
    int binarios = 0;
    for (std::sregex_iterator i(metadatos.begin(), metadatos.end(), binario), fin; i != fin; ++i, ++binarios)
        EXPECT_TRUE(fs::exists(ruta("bin") / (*i)[1].str())) << (*i)[1];
    // Without this, metadata that lists no program would pass, as the loop would check nothing.
    EXPECT_GT(binarios, 0);
}

TEST_F(Instalacion, TheValidatorsAcceptTheMenuEntryAndTheMetadata) {
    struct Caso {
        std::vector<std::string> orden;
    };
    const Caso casos[] = {
        {{"desktop-file-validate", ruta("share/applications/org.orvendal.historicos.desktop").string()}},
        {{"appstreamcli", "validate", "--no-net", "--pedantic",
          ruta("share/metainfo/org.orvendal.historicos.metainfo.xml").string()}},
    };
    // Counts the validators that did run. One is enough for a result; the test is skipped only
    // when neither could start.
    int hechos = 0;
    for (const auto& caso : casos) {
        auto r = pruebas::ejecutar(caso.orden);
        if (!r.errores.empty() && r.estado == -1) continue;  // the validator is not installed
        ++hechos;
        EXPECT_EQ(r.estado, 0) << caso.orden[0] << ":\n" << r.salida << r.errores;
        // desktop-file-validate says nothing when it has nothing to say; appstreamcli counts.
        for (const char* aviso : {"error", "warning", "hint", "pedantic", "info:"})
            EXPECT_EQ(r.salida.find(aviso), std::string::npos) << caso.orden[0] << ":\n" << r.salida;
    }
    if (hechos == 0) GTEST_SKIP() << "neither desktop-file-validate nor appstreamcli is installed";
}
#endif

#ifdef ORVENDAL_CON_MAN
TEST_F(Instalacion, EachManPageNamesItsProgramVersionAndOptionsAndTheCliItsSubcommands) {
    for (const auto& programa : programas()) {
        SCOPED_TRACE(programa);
        // Unpacks to standard output, leaving the installed page as it is.
        auto r = pruebas::ejecutar({"gzip", "-dc", ruta("share/man/man1/" + programa + ".1.gz").string()});
        ASSERT_EQ(r.estado, 0) << r.errores;
        std::string titulo;  // upper case, its hyphens as roff writes them
        for (char c : programa) {
            // For example, orvendal-cli becomes ORVENDAL\-CLI, the form the .TH line is searched
            // for.
            if (c == '-')
                titulo += "\\-";
            else
                titulo += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        EXPECT_NE(r.salida.find(".TH " + titulo + " \"1\""), std::string::npos);
        EXPECT_NE(r.salida.find(std::string("Historicos Orvendal ").append(versionPrograma())), std::string::npos);
        EXPECT_NE(r.salida.find("\\-\\-version"), std::string::npos);
        EXPECT_NE(r.salida.find(".SH DESCRIPTION"), std::string::npos);
        // help2man writes what it could not read as "??"; the pages are UTF-8.
        EXPECT_EQ(r.salida.find("??"), std::string::npos);
        // The checks below concern subcommands and settings that only the command line program's
        // page is asked for.
        if (programa != "orvendal-cli") continue;
        for (const char* orden : {"login", "descargar", "historicos", "imprimir"})
            EXPECT_NE(r.salida.find(std::string(".SS \"orvendal-cli ").append(orden).append("\"")), std::string::npos)
                << orden;
        EXPECT_NE(r.salida.find("Paz Y Salvos"), std::string::npos);
        EXPECT_NE(r.salida.find("ORVENDAL_CLAVE"), std::string::npos);
    }
}
#endif

TEST_F(Instalacion, TheInstalledCliRunsTheMainJobAndFindsThePrintJobBesideIt) {
    auto version = pruebas::ejecutar({ruta("bin/orvendal-cli").string(), "--version"});
    EXPECT_EQ(version.salida, std::string("orvendal-cli ").append(versionPrograma()).append("\n"));
    // Both programs must share a folder, since the print job is looked for beside the command line
    // program.
    EXPECT_TRUE(fs::exists(ruta("bin/orvendal-cli").parent_path() / "orvendal-imprimir"));

    pruebas::Entorno e;
    auto argv = pruebas::opcionesCli(e, e.ajustes().archivo, {"descargar", "--usuario", "admin"});
    // The options come without a program name, so the installed binary is put in front as argv[0].
    argv.insert(argv.begin(), ruta("bin/orvendal-cli").string());
    auto r = pruebas::ejecutar(argv, {pruebas::claveEnEntorno()});
    EXPECT_EQ(r.estado, 0) << r.errores;
    // The whole output is compared: the closing message, then the folder of the download, each on
    // its own line. An extra line would fail here.
    EXPECT_EQ(r.salida, std::string("Listo Historico\n").append(e.historico().string()).append("\n"));
    EXPECT_TRUE(fs::exists(e.historico() / "index.html"));
}

}  // namespace
}  // namespace orvendal
