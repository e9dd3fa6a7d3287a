/*
 * Covers opening pages on Windows, both through the shell's own verb, used when the command is
 * empty, and through a command line of the user's. For the second, the test program starts itself
 * as the opener: a variable in its environment makes the new copy write down the arguments it
 * received, and the test waits for that file and compares it.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <functional>
#include <thread>

#include "apoyo/Entorno.h"
#include "plataforma/Escritorio.h"
#include "plataforma/Rutas.h"

namespace orvendal {
namespace {

TEST(EscritorioWindows, WithoutACommandOpenIsTheShellsVerb) { EXPECT_STREQ(kComandoAbrirPredeterminado, ""); }

TEST(EscritorioWindows, TheShellsVerbOnAFileNoProgramTakesSaysSo) {
    pruebas::DirectorioTemporal t;
    // The extension is one made up for the test so that no program is associated with it, and the
    // accent checks that the error gives the path in UTF-8.
    const fs::path pagina = t.ruta() / rutaDesdeUtf8("p\u00e1gina.orvendal-sin-programa");
    pruebas::escribir(pagina, "x");
    auto r = EscritorioProgramas("").abrir(utf8DeRuta(pagina));
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().que, utf8DeRuta(pagina));
    EXPECT_NE(r.error().motivo.find("abrir"), std::string::npos) << r.error().motivo;
}

TEST(EscritorioWindows, AMissingOpenProgramOfOneselfIsReported) {
    auto r = EscritorioProgramas(R"("C:\no existe\abrir.exe" /nuevo)").abrir(R"(C:\x\index.html)");
    ASSERT_FALSE(r.ok());
    // The quotes only keep the path with its space in one piece; the error gives it without them.
    EXPECT_EQ(r.error().que, R"(C:\no existe\abrir.exe)");
    EXPECT_EQ(r.error().motivo, R"(No se encontró el programa para abrir las páginas C:\no existe\abrir.exe)");
}

std::string esteProgramas() {
    wchar_t propio[MAX_PATH];
    ::GetModuleFileNameW(nullptr, propio, MAX_PATH);
    return utf8DeRuta(propio);
}

// This program started with ORVENDAL_PRUEBA_VOLCAR set writes the arguments it got into that file
// (Procesos_windows_test.cpp) and ends.
std::string lanzadoCon(const fs::path& volcado, const std::function<Resultado<>()>& lanzar) {
    ::SetEnvironmentVariableW(L"ORVENDAL_PRUEBA_VOLCAR", volcado.c_str());
    // A child gets its copy of the environment when it is created, so the variable need only be
    // set during this call. It is removed before the result is looked at, so a failed start does
    // not leave it behind.
    auto r = lanzar();
    ::SetEnvironmentVariableW(L"ORVENDAL_PRUEBA_VOLCAR", nullptr);
    // The failure is returned as text, so the caller's comparison fails showing the reason.
    if (!r) return "fallo: " + r.error().motivo;
    for (int i = 0; i < 200 && !fs::exists(volcado); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return pruebas::leer(volcado);
}

TEST(EscritorioWindows, OpenRunsItsCommandWithThePageLast) {
    pruebas::DirectorioTemporal t;
    const std::string pagina = utf8DeRuta(t.ruta() / rutaDesdeUtf8("Hist\u00f3rico A\u00f1o") / "index.html");
    // The program's path in quotes, as a person writes one with spaces; backslashes kept.
    std::string programa = "\"";
    programa.append(esteProgramas()).append("\"");
    // The quoted argument must arrive as one word with its space, and the page as another after
    // it.
    EscritorioProgramas escritorio(programa + R"( /abrir "C:\Mis Datos\Sala 2")");
    EXPECT_EQ(lanzadoCon(t.ruta() / "abierta", [&] { return escritorio.abrir(pagina); }),
              std::string("/abrir\nC:\\Mis Datos\\Sala 2\n").append(pagina).append("\nacento=(ninguno)\nsin clave"));
}

TEST(EscritorioWindows, TheBrowserNamedInTheEnvironmentIsTheOneUsed) {
    ::SetEnvironmentVariableW(L"ORVENDAL_NAVEGADOR", L"cmd");
    auto navegador = buscarNavegador();
    ::SetEnvironmentVariableW(L"ORVENDAL_NAVEGADOR", nullptr);
    ASSERT_TRUE(navegador.has_value());
    // The bare name `cmd` must come back resolved to a program file, with its extension in either
    // case.
    EXPECT_TRUE(navegador->ends_with(".exe") || navegador->ends_with(".EXE")) << *navegador;
}

}  // namespace
}  // namespace orvendal
