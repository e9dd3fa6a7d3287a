// Every program answers --version with its name and the project's version, and the papers that
// name a release name the same one.
#include "plataforma/Version.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "apoyo/Entorno.h"
#include "apoyo/Proceso.h"

namespace orvendal {
namespace {

// With no newline in the text, find gives npos and the whole text comes back; an empty text stays
// empty.
std::string primeraLinea(const std::string& texto) { return texto.substr(0, texto.find('\n')); }

TEST(Version, IsThreeNumbersAsDebianAndTheChangelogsWriteIt) {
    // regex_match must cover the whole string, so "1.2" and "1.2.3-rc1" both fail.
    EXPECT_TRUE(std::regex_match(versionPrograma(), std::regex(R"([0-9]+\.[0-9]+\.[0-9]+)"))) << versionPrograma();
}

TEST(Version, EveryProgramAnswersVersionWithItsNameOnStdoutAndExitZero) {
    std::vector<std::string> programas = {"orvendal-cli", "orvendal-servicio-prueba", "orvendal-imprimir"};
#ifdef ORVENDAL_CON_VENTANA
    programas.push_back("orvendal");  // with no display: the options are read before Qt starts
#endif
    for (const auto& programa : programas) {
        SCOPED_TRACE(programa);
        // No display either way, and the CLI's subcommand is not asked for.
        auto r = pruebas::ejecutar({pruebas::binario(programa), "--version"}, {"DISPLAY=", "WAYLAND_DISPLAY="});
        EXPECT_EQ(r.estado, 0) << r.errores;
        // Compared whole, final newline included: one more line on stdout, or a missing newline,
        // fails.
        EXPECT_EQ(r.salida, std::string(programa).append(" ").append(versionPrograma()).append("\n"));
        EXPECT_EQ(r.errores, "");
    }
}

TEST(Version, ThePrintJobAnswersHelpAndStillRefusesAMissingPage) {
    auto ayuda = pruebas::ejecutar({pruebas::binario("orvendal-imprimir"), "--help"});
    EXPECT_EQ(ayuda.estado, 0) << ayuda.errores;
    for (const char* opcion : {"--version", "--pdf", "--impresora", "--papel"})
        EXPECT_NE(ayuda.salida.find(opcion), std::string::npos) << opcion << "\n" << ayuda.salida;
    auto sinPagina = pruebas::ejecutar({pruebas::binario("orvendal-imprimir")});
    EXPECT_EQ(sinPagina.estado, 2);
}

TEST(Version, TheChangelogsAndTheMetadataNameThisRelease) {
    const fs::path fuentes = ORVENDAL_FUENTES;
    const std::string version = versionPrograma();
    // rfind with position 0 can match at index 0 alone, so this is a starts-with test. For 1.2.3
    // the line must begin "orvendal (1.2.3) ", and the closing parenthesis keeps 1.2.30 from
    // passing.
    EXPECT_EQ(primeraLinea(pruebas::leer(fuentes / "empaquetado/changelog"))
                  .rfind(std::string("orvendal (").append(version).append(") "), 0),
              0u)
        << "empaquetado/changelog";
    const std::string cambios = pruebas::leer(fuentes / "CHANGELOG.md");
    std::smatch primera;
    // The search stops at the first "## " heading that follows a newline, so the newest release
    // has to stand on top. The capture ends at a space or newline: "## 1.2.3 - notes" gives
    // "1.2.3".
    ASSERT_TRUE(std::regex_search(cambios, primera, std::regex(R"(\n## ([^ \n]+))"))) << "CHANGELOG.md";
    EXPECT_EQ(primera[1], version) << "the newest release in CHANGELOG.md";
    const std::string metadatos = pruebas::leer(fuentes / "empaquetado/org.orvendal.historicos.metainfo.xml");
    std::smatch publicada;
    // The raw string needs its own delimiter because the pattern holds a parenthesis followed by a
    // quote, which would end a plain one.
    ASSERT_TRUE(std::regex_search(metadatos, publicada, std::regex(R"re(<release version="([^"]+)")re")));
    EXPECT_EQ(publicada[1], version) << "the newest release in the metainfo";
}

}  // namespace
}  // namespace orvendal
