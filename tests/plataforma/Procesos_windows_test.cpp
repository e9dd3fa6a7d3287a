#include <windows.h>
// After windows.h, which it needs.
#include <gtest/gtest.h>
#include <shellapi.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "apoyo/Entorno.h"
#include "plataforma/Consola.h"
#include "plataforma/LineaComando.h"
#include "plataforma/Procesos.h"
#include "plataforma/Rutas.h"

namespace orvendal {
namespace {

using V = std::vector<std::string>;

constexpr const char* kVolcar = "ORVENDAL_PRUEBA_VOLCAR";

std::wstring ancho(const std::string& utf8) { return rutaDesdeUtf8(utf8).wstring(); }

// Started again with kVolcar set, this program only writes what it got, as the core would see
// it after main's first line (its arguments, a variable with accents, whether the password came
// along), into the file kVolcar names, and ends before the tests run.
const bool kVolcado = [] {
    wchar_t destino[1024];
    const DWORD n = ::GetEnvironmentVariableW(L"ORVENDAL_PRUEBA_VOLCAR", destino, 1024);
    if (n == 0 || n >= 1024) return false;
    auto argumentos = consola::prepararProceso(0, nullptr);
    std::string texto;
    for (int i = 1; i < argumentos.argc(); ++i) texto.append(argumentos.argv()[i]).append("\n");
    const char* acento = std::getenv("ORVENDAL_PRUEBA_ACENTO");
    texto.append("acento=").append(acento ? acento : "(ninguno)").append("\n");
    texto.append(::GetEnvironmentVariableW(L"ORVENDAL_CLAVE", nullptr, 0) ? "con clave" : "sin clave");
    const fs::path ruta(destino);
    std::ofstream(fs::path(ruta).concat(L".tmp"), std::ios::binary) << texto;
    fs::rename(fs::path(ruta).concat(L".tmp"), ruta);
    std::exit(0);
}();

std::string esteProgramas() {
    wchar_t propio[MAX_PATH];
    ::GetModuleFileNameW(nullptr, propio, MAX_PATH);
    return utf8DeRuta(propio);
}

std::string esperar(const fs::path& ruta) {
    for (int i = 0; i < 200 && !fs::exists(ruta); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return pruebas::leer(ruta);
}

TEST(ProcesosWindows, SettingsCommandsAreSplitByWindowsRulesAsTheSystemSplitsThem) {
    struct Caso {
        const char* comando;
        V palabras;
    };
    for (const Caso& c : {
             Caso{R"(C:\windows\system32\notepad.exe)", {R"(C:\windows\system32\notepad.exe)"}},
             Caso{R"("C:\Program Files\Visor\visor.exe" /p)", {R"(C:\Program Files\Visor\visor.exe)", "/p"}},
             Caso{R"(print.exe /d:"\\servidor\Sala 2" C:\x\)", {"print.exe", R"(/d:\\servidor\Sala 2)", R"(C:\x\)"}},
             Caso{R"(p a\"b "c d\\" e"f""g")", {"p", R"(a"b)", R"(c d\)", R"(ef"g)"}},
         }) {
        EXPECT_EQ(partirComando(c.comando), c.palabras) << c.comando;
        // The system's own splitting agrees.
        int n = 0;
        wchar_t** sistema = ::CommandLineToArgvW(ancho(c.comando).c_str(), &n);
        ASSERT_NE(sistema, nullptr);
        V suyas;
        for (int i = 0; i < n; ++i) suyas.push_back(utf8DeRuta(sistema[i]));
        ::LocalFree(sistema);
        EXPECT_EQ(suyas, c.palabras) << c.comando;
    }
}

TEST(ProcesosWindows, QuotedArgumentsReachTheProgramExactlyAndThePasswordDoesNot) {
    pruebas::DirectorioTemporal t;
    const fs::path volcado = t.ruta() / rutaDesdeUtf8("volcado a\u00f1o");
    ::SetEnvironmentVariableW(L"ORVENDAL_PRUEBA_VOLCAR", volcado.c_str());
    ::SetEnvironmentVariableW(L"ORVENDAL_PRUEBA_ACENTO", L"Espa\u00f1ol \u20ac");
    ::SetEnvironmentVariableW(L"orvendal_clave", L"S\u00e9cr\u00e9to");
    const V argumentos = {
        "a b", "", "c\"d", R"(e\)", R"(C:\Orvendal\57-2026\index.html)", "Mar\u00eda Jos\u00e9", "a'; del x", "%PATH%"};
    V argv = {esteProgramas()};
    argv.insert(argv.end(), argumentos.begin(), argumentos.end());
    auto r = lanzarDesacoplado(argv);
    ::SetEnvironmentVariableW(L"ORVENDAL_PRUEBA_VOLCAR", nullptr);
    ::SetEnvironmentVariableW(L"ORVENDAL_PRUEBA_ACENTO", nullptr);
    ::SetEnvironmentVariableW(L"orvendal_clave", nullptr);
    ASSERT_TRUE(r.ok()) << r.error().motivo;
    std::string esperado;
    for (const auto& a : argumentos) esperado.append(a).append("\n");
    esperado.append("acento=Espa\u00f1ol \u20ac\nsin clave");
    EXPECT_EQ(esperar(volcado), esperado);
}

TEST(ProcesosWindows, ProgramsAreFoundOnThePathWithTheirExtensions) {
    auto cmd = buscarPrograma("cmd");
    ASSERT_TRUE(cmd.has_value());
    EXPECT_TRUE(rutaDesdeUtf8(*cmd).is_absolute()) << *cmd;
    EXPECT_TRUE(cmd->ends_with(".exe") || cmd->ends_with(".EXE")) << *cmd;
    EXPECT_EQ(buscarPrograma(*cmd), cmd);
    EXPECT_TRUE(buscarPrograma(cmd->substr(0, cmd->size() - 4)).has_value());
    EXPECT_EQ(buscarPrograma("orvendal-no-existe-en-ningun-lado"), std::nullopt);
    EXPECT_EQ(buscarPrograma(R"(C:\no\existe\programa.exe)"), std::nullopt);
    EXPECT_EQ(programaVecino("orvendal-imprimir"),
              utf8DeRuta(rutaDesdeUtf8(esteProgramas()).parent_path() / "orvendal-imprimir.exe"));
}

TEST(ProcesosWindows, AMissingProgramIsReported) {
    auto r = lanzarDesacoplado({R"(C:\no\existe\programa.exe)", "x"});
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().que, R"(C:\no\existe\programa.exe)");
    EXPECT_NE(r.error().motivo.find("no est\u00e1 instalado"), std::string::npos) << r.error().motivo;
    EXPECT_FALSE(lanzarDesacoplado({}).ok());
}

TEST(ProcesosWindows, AChildsEnvironmentDropsThePasswordInAnyCase) {
    struct Caso {
        V entorno;
        V hijo;
    };
    for (const Caso& c : {
             Caso{{"Path=C:\\Windows", "ORVENDAL_CLAVE=S\u00e9cr\u00e9to", "=C:=C:\\"},
                  {"Path=C:\\Windows", "=C:=C:\\"}},
             Caso{{"orvendal_clave=a", "Orvendal_Clave=b", "X=1"}, {"X=1"}},
             Caso{{"ORVENDAL_CLAVES=1", "A=ORVENDAL_CLAVE=2"}, {"ORVENDAL_CLAVES=1", "A=ORVENDAL_CLAVE=2"}},
         }) {
        std::vector<char*> entorno;
        for (const auto& v : c.entorno) entorno.push_back(const_cast<char*>(v.c_str()));
        entorno.push_back(nullptr);
        EXPECT_EQ(EntornoHijo(entorno.data()).lista(), c.hijo) << testing::PrintToString(c.entorno);
    }
    // The process's own environment, read as UTF-16.
    ::SetEnvironmentVariableW(L"ORVENDAL_PRUEBA_OTRA", L"a\u00f1o");
    ::SetEnvironmentVariableW(L"ORVENDAL_CLAVE", L"x");
    const EntornoHijo propio;
    ::SetEnvironmentVariableW(L"ORVENDAL_PRUEBA_OTRA", nullptr);
    ::SetEnvironmentVariableW(L"ORVENDAL_CLAVE", nullptr);
    const auto& l = propio.lista();
    EXPECT_NE(std::find(l.begin(), l.end(), "ORVENDAL_PRUEBA_OTRA=a\u00f1o"), l.end());
    EXPECT_EQ(std::find(l.begin(), l.end(), "ORVENDAL_CLAVE=x"), l.end());
}

}  // namespace
}  // namespace orvendal
