/*
 * Checks how configured commands are turned into running programs for opening and printing pages.
 * The commands are small shell scripts that leave a file behind, and the tests wait for that file
 * to learn which arguments and environment the program received. Other tests cover programs that
 * do not exist, found either by revisarImpresion ahead of time or by the verb itself, and the
 * choice of browser through an environment variable.
 */
#include "platform/Escritorio.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <thread>

#include "support/Entorno.h"
#include "support/Variable.h"

namespace orvendal {
namespace {

using pruebas::Variable;

// What a detached command left in `marca`; waits for it a few seconds at most.
std::string esperarMarca(const fs::path& marca) {
    // At most 100 turns of 50 ms, 5 seconds. The scripts write to a .tmp name and then rename it,
    // so once the mark exists its content is complete.
    for (int i = 0; i < 100 && !fs::exists(marca); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return pruebas::leer(marca);
}

TEST(Escritorio, APrintCommandOfOneselfIsCheckedBeforeTheBatch) {
    struct Caso {
        const char* comando;
        const char* programa;  // the missing one; null when printing can work
    };
    // The program is the first word after quotes are resolved: '/no/existe/mi impresora' -d x
    // names the path with its space and without the quotes. A bare name such as sh is accepted
    // too, so it need not be a path.
    for (const Caso& c : {Caso{"/bin/true", nullptr}, Caso{"sh -c true", nullptr},
                          Caso{"'/no/existe/mi impresora' -d x", "/no/existe/mi impresora"},
                          Caso{"orvendal-no-existe-lp", "orvendal-no-existe-lp"}}) {
        // The first argument is the command that opens, the second the one that prints; only the
        // latter matters here.
        EscritorioProgramas escritorio("xdg-open", c.comando);
        auto r = escritorio.revisarImpresion();
        if (!c.programa) {
            EXPECT_TRUE(r.ok()) << c.comando << ": " << r.error().motivo;
            continue;
        }
        ASSERT_FALSE(r.ok()) << c.comando;
        EXPECT_EQ(r.error().que, c.programa);
        EXPECT_EQ(r.error().motivo, std::string("No se encontró el programa de impresión ") + c.programa +
                                        "; las páginas quedan guardadas");
    }
}

TEST(Escritorio, TheVerbsRunTheirCommandWithThePageLast) {
    pruebas::DirectorioTemporal t;
    // The page is never created: the verbs pass its path on as text, and the script only writes
    // that text down.
    const std::string pagina = (t.ruta() / "57-2026" / "index.html").string();
    // $0 is the mark to leave, $1 the page the verb appended.
    const std::string escribirMarca = "/bin/sh -c 'printf %s \"$1\" > \"$0.tmp\" && mv \"$0.tmp\" \"$0\"' ";
    const fs::path abierta = t.ruta() / "abierta", impresa = t.ruta() / "impresa";
    // For abrir the shell ends up with the script, then the quoted mark as $0, then the page as
    // $1. The quotes keep a mark path with spaces in one piece.
    EscritorioProgramas escritorio(escribirMarca + "'" + abierta.string() + "'",
                                   escribirMarca + "'" + impresa.string() + "'");
    auto a = escritorio.abrir(pagina);
    auto i = escritorio.imprimir(pagina);
    EXPECT_TRUE(a.ok()) << a.error().motivo;
    EXPECT_TRUE(i.ok()) << i.error().motivo;
    EXPECT_EQ(esperarMarca(abierta), pagina);
    EXPECT_EQ(esperarMarca(impresa), pagina);
}

TEST(Escritorio, TheVerbsStartTheirProgramWithoutThePassword) {
    pruebas::DirectorioTemporal t;
    Variable clave("ORVENDAL_CLAVE", "S\u00e9cr\u00e9to #1");
    // This one must get through, which shows that the password is taken out by itself and the rest
    // of the environment is kept.
    Variable otra("ORVENDAL_PRUEBA_OTRA", "sigue");
    // $0 is where the program's environment goes.
    const std::string volcarEntorno = "/bin/sh -c 'env > \"$0.tmp\" && mv \"$0.tmp\" \"$0\"' ";
    const fs::path abierta = t.ruta() / "abierta", impresa = t.ruta() / "impresa";
    EscritorioProgramas escritorio(volcarEntorno + "'" + abierta.string() + "'",
                                   volcarEntorno + "'" + impresa.string() + "'");
    auto a = escritorio.abrir("/tmp/x/index.html");
    auto i = escritorio.imprimir("/tmp/x/1001.html");
    ASSERT_TRUE(a.ok()) << a.error().motivo;
    ASSERT_TRUE(i.ok()) << i.error().motivo;
    for (const fs::path& volcado : {abierta, impresa}) {
        const std::string entorno = esperarMarca(volcado);
        EXPECT_NE(entorno.find("ORVENDAL_PRUEBA_OTRA=sigue\n"), std::string::npos) << volcado << ": " << entorno;
        EXPECT_EQ(entorno.find("ORVENDAL_CLAVE"), std::string::npos) << volcado << ": " << entorno;
        // The value is searched for as well as the name, in case it travels under another
        // variable.
        EXPECT_EQ(entorno.find("S\u00e9cr\u00e9to"), std::string::npos) << volcado << ": " << entorno;
    }
}

TEST(Escritorio, AMissingOpenProgramIsReported) {
    EscritorioProgramas escritorio("/no/existe/abrir --nuevo", "/bin/true");
    auto r = escritorio.abrir("/tmp/x/index.html");
    ASSERT_FALSE(r.ok());
    // Only the program is named; its argument --nuevo is left out.
    EXPECT_EQ(r.error().que, "/no/existe/abrir");
}

TEST(Escritorio, TheBrowserIsTheOneNamedWhenNamed) {
    {
        Variable v("ORVENDAL_NAVEGADOR", "/bin/true");
        EXPECT_EQ(buscarNavegador(), "/bin/true");
    }
    {
        // A named browser that does not exist gives nothing, rather than falling back to another
        // one that may be installed.
        Variable v("ORVENDAL_NAVEGADOR", "/no/existe/chromium");
        EXPECT_EQ(buscarNavegador(), std::nullopt);
    }
}

}  // namespace
}  // namespace orvendal
