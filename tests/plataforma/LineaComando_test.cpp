#include "plataforma/LineaComando.h"

#include <gtest/gtest.h>

namespace orvendal {
namespace {

using V = std::vector<std::string>;

TEST(LineaComando, CommandLinesAreSplitByWindowsRules) {
    struct Caso {
        const char* linea;
        V palabras;
    };
    for (const Caso& c : {
             // A program's path keeps its backslashes, quoted or not.
             Caso{R"(C:\windows\system32\notepad.exe)", {R"(C:\windows\system32\notepad.exe)"}},
             Caso{R"(  C:\windows\system32\notepad.exe  /p  )", {R"(C:\windows\system32\notepad.exe)", "/p"}},
             Caso{R"("C:\Program Files\Mi Visor\visor.exe" /p "a b")",
                  {R"(C:\Program Files\Mi Visor\visor.exe)", "/p", "a b"}},
             Caso{R"(lp.exe -d "Sala de Profesores" C:\tmp\)", {"lp.exe", "-d", "Sala de Profesores", R"(C:\tmp\)"}},
             // Backslashes are literal unless they stand before a quote.
             Caso{R"(p a\\b a\b\\)", {"p", R"(a\\b)", R"(a\b\\)"}},
             Caso{R"(p a\"b "c\"d" e\\"f g" h\\\"i)", {"p", R"(a"b)", R"(c"d)", R"(e\f g)", R"(h\"i)"}},
             Caso{R"(p "a b\\" c)", {"p", R"(a b\)", "c"}},
             // An empty quoted word is a word; the third quote of a run is a literal one.
             Caso{R"(p "" x)", {"p", "", "x"}},
             Caso{R"(p "a""b" c)", {"p", R"(a"b c)"}},
             Caso{R"(p """a b""")", {"p", R"("a)", R"(b")"}},
             // Quotes join pieces of one word; an unclosed quote runs to the end.
             Caso{R"(p a"b c"d "e f)", {"p", "ab cd", "e f"}},
             Caso{"p\ta \t b", {"p", "a", "b"}},
             Caso{"visor.exe Espa\u00f1ol \"Mar\u00eda Jos\u00e9\"",
                  {"visor.exe", "Espa\u00f1ol", "Mar\u00eda Jos\u00e9"}},
             Caso{"", {}},
             Caso{"  \t ", {}},
         }) {
        EXPECT_EQ(partirComandoWindows(c.linea), c.palabras) << c.linea;
    }
}

TEST(LineaComando, QuotedArgumentsSplitBackIntoTheSameWords) {
    for (const V& argv : {
             V{R"(C:\windows\system32\notepad.exe)", R"(C:\Orvendal\57-2026\index.html)"},
             V{R"(C:\Program Files\Mi Visor\visor.exe)", "a b", "", "\"", R"(\)", R"(a\)", R"(a b\)", R"(a\\b)"},
             V{"p", R"(\")", R"(\\")", R"(a"b"c)", R"("a b")", "tab\there", "nueva\nlinea", "v\vt"},
             V{"p", "Espa\u00f1ol", "Mar\u00eda Jos\u00e9", "a'; rm -rf x", "%PATH%", "^&|<>"},
         }) {
        const std::string linea = lineaComandoWindows(argv);
        EXPECT_EQ(partirComandoWindows(linea), argv) << linea;
    }
    EXPECT_EQ(lineaComandoWindows({R"(C:\x\p.exe)", "a", "b c", ""}), R"(C:\x\p.exe a "b c" "")");
    EXPECT_EQ(lineaComandoWindows({R"(C:\Mis Programas\p.exe)", R"(C:\Mis Datos\)"}),
              R"("C:\Mis Programas\p.exe" "C:\Mis Datos\\")");
}

// cmd.exe reads a batch file's line by its own rules: every word is quoted whole, and what it
// would still change inside quotes is refused, naming the argument and the batch file.
TEST(LineaComando, ABatchFileGetsEveryWordQuotedAndRefusesWhatCmdWouldChange) {
    const auto linea =
        lineaComandoCmd(R"(C:\windows\system32\cmd.exe)",
                        {R"(C:\Mis Lotes\imprimir.cmd)", R"(C:\Orvendal\a&b (1)^.html)", "", R"(C:\x\)"});
    ASSERT_TRUE(linea) << linea.error().motivo;
    EXPECT_EQ(linea.valor(), R"(C:\windows\system32\cmd.exe /d /v:off /s /c ""C:\Mis Lotes\imprimir.cmd" )"
                             R"("C:\Orvendal\a&b (1)^.html" "" "C:\x\"")");
    for (const char* argumento : {"50%", "%PATH%", "a\"b", "a\nb", "a\rb"}) {
        const auto rechazo = lineaComandoCmd("cmd.exe", {"p.bat", argumento});
        ASSERT_FALSE(rechazo) << argumento;
        EXPECT_EQ(rechazo.error().que, argumento);
        EXPECT_NE(rechazo.error().motivo.find("p.bat"), std::string::npos) << rechazo.error().motivo;
    }
    EXPECT_FALSE(lineaComandoCmd("cmd.exe", {}));
}

}  // namespace
}  // namespace orvendal
