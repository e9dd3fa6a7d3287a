/*
 * Exercises opening a page and finding a browser on a POSIX system, with real shell scripts
 * standing in for the programs. A started program runs detached, so it reports by leaving a mark
 * file, which the test polls for and compares. The table of cases builds a small world per case,
 * with its own PATH, home and XDG folders, so that what is installed on the machine running the
 * tests cannot change the answer. Environment changes go through `Variable` objects, which must
 * stay alive while the code under test reads them.
 */
#include "plataforma/Escritorio.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <thread>

#include "apoyo/Entorno.h"
#include "apoyo/Variable.h"

namespace orvendal {
namespace {

using pruebas::Variable;

// What a detached command left in `marca`; waits for it a few seconds at most.
std::string esperarMarca(const fs::path& marca) {
    // 100 turns of 50 ms make 5 seconds at most. The mark's existence is enough to read it whole,
    // because the scripts write to a `.tmp` name first and rename it when finished.
    for (int i = 0; i < 100 && !fs::exists(marca); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return pruebas::leer(marca);
}

TEST(Escritorio, OpenRunsItsCommandWithThePageLast) {
    pruebas::DirectorioTemporal t;
    const std::string pagina = (t.ruta() / "57-2026" / "index.html").string();
    // $0 is the mark to leave, $1 the page the verb appended.
    const std::string escribirMarca = "/bin/sh -c 'printf %s \"$1\" > \"$0.tmp\" && mv \"$0.tmp\" \"$0\"' ";
    const fs::path abierta = t.ruta() / "abierta";
    // The mark's path goes in single quotes so that it stays one word when the command is split.
    // The page is then added after it, which makes the path $0 and the page $1 for `sh -c`.
    EscritorioProgramas escritorio(escribirMarca + "'" + abierta.string() + "'");
    auto a = escritorio.abrir(pagina);
    EXPECT_TRUE(a.ok()) << a.error().motivo;
    EXPECT_EQ(esperarMarca(abierta), pagina);
}

TEST(Escritorio, OpenStartsItsProgramWithoutThePassword) {
    pruebas::DirectorioTemporal t;
    Variable clave("ORVENDAL_CLAVE", "S\u00e9cr\u00e9to #1");
    // A control: it must reach the program, which shows that the environment was passed on and
    // that the password is absent because it was taken out, not because everything was.
    Variable otra("ORVENDAL_PRUEBA_OTRA", "sigue");
    // $0 is where the program's environment goes.
    const std::string volcarEntorno = "/bin/sh -c 'env > \"$0.tmp\" && mv \"$0.tmp\" \"$0\"' ";
    const fs::path abierta = t.ruta() / "abierta";
    EscritorioProgramas escritorio(volcarEntorno + "'" + abierta.string() + "'");
    auto a = escritorio.abrir("/tmp/x/index.html");
    ASSERT_TRUE(a.ok()) << a.error().motivo;
    const std::string entorno = esperarMarca(abierta);
    EXPECT_NE(entorno.find("ORVENDAL_PRUEBA_OTRA=sigue\n"), std::string::npos) << entorno;
    // The name and the value are looked for separately, so the password would also be noticed
    // under another variable's name.
    EXPECT_EQ(entorno.find("ORVENDAL_CLAVE"), std::string::npos) << entorno;
    EXPECT_EQ(entorno.find("S\u00e9cr\u00e9to"), std::string::npos) << entorno;
}

TEST(Escritorio, AMissingOpenProgramOfOneselfIsReported) {
    // One is an absolute path and the other a bare name that has to be searched for. In both cases
    // the error names the program alone, without its `--nuevo` argument.
    for (const char* programa : {"/no/existe/abrir", "orvendal-no-existe-abrir"}) {
        EscritorioProgramas escritorio(std::string(programa) + " --nuevo");
        auto r = escritorio.abrir("/tmp/x/index.html");
        ASSERT_FALSE(r.ok()) << programa;
        EXPECT_EQ(r.error().que, programa);
        EXPECT_EQ(r.error().motivo, std::string("No se encontró el programa para abrir las páginas ") + programa);
    }
}

TEST(Escritorio, XdgOpenIsStartedOnlyWhenItCanReachABrowser) {
    const std::string sinXdgOpen =
        "No se encontró el programa xdg-open, que abre las páginas; instálelo (por ejemplo: sudo apt install "
        "xdg-utils)";
    const std::string sinNavegador =
        "No hay un navegador web instalado para abrir las páginas; instale uno (por ejemplo: sudo apt install "
        "chromium)";
    const std::string sinNada =
        "No se encontró el programa xdg-open, que abre las páginas, ni hay un navegador web instalado; instale los "
        "dos (por ejemplo: sudo apt install xdg-utils chromium)";
    // A browser's desktop file, wherever a case puts it.
    const std::string lanzadorHtml =
        "[Desktop Entry]\nType=Application\nExec=navegador-propio %u\n"
        "MimeType=text/plain;text/html;\n";
    // It declares no MimeType, so only a mimeapps.list can tie it to HTML. Kept as
    // `applications/kde/visor.desktop`, its desktop file ID is `kde-visor.desktop`, the subfolder
    // joined with a dash, and that is the name the lists below use.
    const std::string lanzadorVisor = "[Desktop Entry]\nType=Application\nExec=visor %f\n";
    // One arrangement of installed programs, desktop files and $BROWSER, with the outcome
    // expected. `motivo` points at one of the three messages above, and the check below compares
    // that pointer, so a case must refer to those strings and not to copies.
    struct Caso {
        const char* que;
        std::vector<std::string> programas;                         // on PATH, and nothing else is
        std::vector<std::pair<std::string, std::string>> archivos;  // below the case's folder
        std::string navegador;                                      // $BROWSER
        const std::string* motivo;                                  // null when the page is opened
    };
    // xdg-open and a graphical browser are both needed, and each message says which is lacking.
    // Text browsers do not count. $BROWSER is a colon-separated list: in `no-esta:mi-navegador
    // --nueva %s` the first entry is not on PATH, but the second is, so the page opens. A desktop
    // file counts if it handles text/html and its program exists or D-Bus starts it; one in the
    // user's folder with the same ID and Hidden=true cancels the system's.
    const Caso casos[] = {
        {"nothing", {}, {}, "", &sinNada},
        {"a browser without xdg-open", {"chromium"}, {}, "", &sinXdgOpen},
        {"xdg-open alone", {"xdg-open"}, {}, "", &sinNavegador},
        {"text browsers", {"xdg-open", "www-browser", "lynx", "sensible-browser"}, {}, "", &sinNavegador},
        {"x-www-browser", {"xdg-open", "x-www-browser"}, {}, "", nullptr},
        {"$BROWSER", {"xdg-open", "mi-navegador"}, {}, "no-esta:mi-navegador --nueva %s", nullptr},
        {"a desktop file",
         {"xdg-open", "navegador-propio"},
         {{"sistema/applications/propio.desktop", lanzadorHtml}},
         "",
         nullptr},
        {"a desktop file started through D-Bus",
         {"xdg-open"},
         {{"sistema/applications/org.propio.desktop",
           "[Desktop Entry]\nType=Application\nDBusActivatable=true\nMimeType=text/html\n"}},
         "",
         nullptr},
        {"a desktop file whose program is gone",
         {"xdg-open"},
         {{"sistema/applications/propio.desktop", lanzadorHtml}},
         "",
         &sinNavegador},
        {"a desktop file the user hid",
         {"xdg-open", "navegador-propio"},
         {{"sistema/applications/propio.desktop", lanzadorHtml},
          {"casa/.local/share/applications/propio.desktop", "[Desktop Entry]\nType=Application\nHidden=true\n"}},
         "",
         &sinNavegador},
        {"the default a mimeapps.list names",
         {"xdg-open", "visor"},
         {{"sistema/applications/kde/visor.desktop", lanzadorVisor},
          {"casa/.config/mimeapps.list", "[Default Applications]\ntext/html = kde-visor.desktop;\n"}},
         "",
         nullptr},
        {"an association a mimeapps.list removes",
         {"xdg-open", "visor"},
         {{"sistema/applications/kde/visor.desktop", lanzadorVisor},
          {"etc/mimeapps.list", "[Removed Associations]\ntext/html=kde-visor.desktop;\n"}},
         "",
         &sinNavegador},
    };
    for (const Caso& c : casos) {
        pruebas::DirectorioTemporal t;
        const fs::path abierta = t.ruta() / "abierta";
        fs::create_directories(t.ruta() / "bin");
        for (const std::string& programa : c.programas) {
            // PATH will hold this folder alone, so the scripts name `/bin/sh` and `/bin/mv` in
            // full; a bare `mv` would not be found.
            const fs::path ruta = t.ruta() / "bin" / programa;
            // xdg-open leaves the page it got in `abierta`; the others do nothing.
            pruebas::escribir(ruta, programa != "xdg-open"
                                        ? "#!/bin/sh\n"
                                        : "#!/bin/sh\nprintf %s \"$1\" > '" + abierta.string() + ".tmp' && /bin/mv '" +
                                              abierta.string() + ".tmp' '" + abierta.string() + "'\n");
            // A newly written file has no execute permission, and without it the program could not
            // be started.
            fs::permissions(ruta, fs::perms::owner_all);
        }
        for (const auto& [nombre, bytes] : c.archivos) {
            fs::create_directories((t.ruta() / nombre).parent_path());
            pruebas::escribir(t.ruta() / nombre, bytes);
        }
        Variable path("PATH", (t.ruta() / "bin").string());
        Variable casa("HOME", (t.ruta() / "casa").string());
        // Empty counts as unset under the XDG rules, so the defaults below HOME apply:
        // `.local/share` for data and `.config` for settings. That is where the cases put the
        // user's files under `casa`.
        Variable datos("XDG_DATA_HOME", ""), ajustes("XDG_CONFIG_HOME", "");
        // Both system lists are replaced as well; otherwise the browsers and associations of the
        // machine itself would be found.
        Variable sistema("XDG_DATA_DIRS", (t.ruta() / "sistema").string());
        Variable ajustesSistema("XDG_CONFIG_DIRS", (t.ruta() / "etc").string());
        Variable navegador("BROWSER", c.navegador);
        const std::string pagina = (t.ruta() / "57-2026" / "index.html").string();

        auto r = EscritorioProgramas(kComandoAbrirPredeterminado).abrir(pagina);
        if (c.motivo) {
            ASSERT_FALSE(r.ok()) << c.que;
            EXPECT_EQ(r.error().motivo, *c.motivo) << c.que;
            // With no browser the error is about the page that could not be shown; when xdg-open
            // is missing, alone or along with a browser, it is about xdg-open.
            EXPECT_EQ(r.error().que, c.motivo == &sinNavegador ? pagina : "xdg-open") << c.que;
            EXPECT_FALSE(fs::exists(abierta)) << c.que;
        } else {
            ASSERT_TRUE(r.ok()) << c.que << ": " << r.error().motivo;
            EXPECT_EQ(esperarMarca(abierta), pagina) << c.que;
        }
    }
}

TEST(Escritorio, TheBrowserIsTheOneNamedWhenNamed) {
    {
        Variable v("ORVENDAL_NAVEGADOR", "/bin/true");
        EXPECT_EQ(buscarNavegador(), "/bin/true");
    }
    {
        // A named browser that does not exist gives nothing; the search does not fall back to
        // another one that may be installed.
        Variable v("ORVENDAL_NAVEGADOR", "/no/existe/chromium");
        EXPECT_EQ(buscarNavegador(), std::nullopt);
    }
}

}  // namespace
}  // namespace orvendal
