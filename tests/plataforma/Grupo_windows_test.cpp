#include <gtest/gtest.h>
#include <io.h>
#include <windows.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "apoyo/Entorno.h"
#include "apoyo/Guiones.h"
#include "plataforma/Grupo.h"
#include "plataforma/Rutas.h"

namespace orvendal {
namespace {

std::string esteProgramas() {
    wchar_t propio[MAX_PATH];
    ::GetModuleFileNameW(nullptr, propio, MAX_PATH);
    return utf8DeRuta(propio);
}

// Started again with ORVENDAL_PRUEBA_GRUPO set, this program is the child the tests need, and
// ends before any test runs:
//   eco     what comes on descriptor 3 goes back on 4 until it ends; "dicho" on stderr; exit 7
//   espera  reads its standard input to the end, then exits 0
//   nieto   starts itself again as "duerme", tells the grandchild's id on stderr, and sleeps
//   duerme  sleeps
const bool kHijo = [] {
    wchar_t modo[32];
    const DWORD n = ::GetEnvironmentVariableW(L"ORVENDAL_PRUEBA_GRUPO", modo, 32);
    if (n == 0 || n >= 32) return false;
    const std::wstring m(modo, n);
    if (m == L"eco") {
        char bloque[4096];
        int leidos;
        while ((leidos = ::_read(3, bloque, sizeof bloque)) > 0) ::_write(4, bloque, static_cast<unsigned>(leidos));
        ::_write(2, "dicho", 5);
        std::exit(7);
    }
    if (m == L"espera") {
        char c;
        while (::_read(0, &c, 1) > 0) {
        }
        std::exit(0);
    }
    if (m == L"nieto") {
        ::SetEnvironmentVariableW(L"ORVENDAL_PRUEBA_GRUPO", L"duerme");
        std::wstring linea = L"\"" + rutaDesdeUtf8(esteProgramas()).wstring() + L"\"";
        STARTUPINFOW si{};
        si.cb = sizeof si;
        PROCESS_INFORMATION pi{};
        if (!::CreateProcessW(nullptr, linea.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
            std::exit(3);
        const std::string id = std::to_string(pi.dwProcessId) + "\n";
        ::_write(2, id.data(), static_cast<unsigned>(id.size()));
        ::Sleep(INFINITE);
    }
    if (m == L"duerme") ::Sleep(INFINITE);
    std::exit(2);
}();

// Runs `pedido` with the child's mode in its environment.
Resultado<ProcesoGrupo> iniciar(const wchar_t* modo, ProcesoGrupo::Pedido pedido) {
    ::SetEnvironmentVariableW(L"ORVENDAL_PRUEBA_GRUPO", modo);
    pedido.argv.insert(pedido.argv.begin(), esteProgramas());
    auto p = ProcesoGrupo::iniciar(pedido);
    ::SetEnvironmentVariableW(L"ORVENDAL_PRUEBA_GRUPO", nullptr);
    return p;
}

Salida esperarFin(ProcesoGrupo& p) {
    for (int i = 0; i < 1000; ++i) {
        if (auto s = p.terminado()) return *s;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ADD_FAILURE() << "no termino";
    p.acabar();
    return *p.terminado();
}

TEST(GrupoWindows, TheChannelOnDescriptorsThreeAndFourCarriesBothWaysAndStderrIsRead) {
    auto p = iniciar(L"eco", {.conErrores = true, .conCanal = true});
    ASSERT_TRUE(p.ok()) << p.error().motivo;
    // More than a pipe's buffer at once: the writer must never block on a full channel.
    std::string mensaje(3u << 20, 'x');
    for (std::size_t i = 0; i < mensaje.size(); i += 997) mensaje[i] = static_cast<char>('a' + i % 26);
    std::string vuelto;
    std::size_t enviado = 0;
    for (int vueltas = 0; vuelto.size() < mensaje.size() && vueltas < 100000; ++vueltas) {
        if (enviado < mensaje.size()) {
            const long n = p->escribirCanal(mensaje.data() + enviado, mensaje.size() - enviado);
            ASSERT_GE(n, 0);
            enviado += static_cast<std::size_t>(n);
        }
        char bloque[65536];
        const long leidos = p->leerCanal(bloque, sizeof bloque);
        ASSERT_GE(leidos, 0);
        vuelto.append(bloque, static_cast<std::size_t>(leidos));
        if (leidos == 0) p->esperarCanal(5, enviado < mensaje.size(), -1);
    }
    EXPECT_TRUE(vuelto == mensaje) << vuelto.size();
    p->acabar();
    EXPECT_TRUE(p->terminado().has_value());
}

TEST(GrupoWindows, ClosingTheInputEndsAJobAndItsExitStatusAndStderrAreKept) {
    auto espera = iniciar(L"espera", {.conEntrada = true});
    ASSERT_TRUE(espera.ok()) << espera.error().motivo;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(espera->terminado().has_value());
    EXPECT_TRUE(espera->entradaAbierta());
    espera->cerrarEntrada();
    EXPECT_FALSE(espera->entradaAbierta());
    EXPECT_TRUE(esperarFin(espera.valor()).bien());

    // eco's channel is closed at once (none asked): it says its word and exits 7.
    auto eco = iniciar(L"eco", {.conErrores = true});
    ASSERT_TRUE(eco.ok()) << eco.error().motivo;
    const Salida s = esperarFin(eco.valor());
    EXPECT_EQ(s.codigo, 7);
    EXPECT_FALSE(s.bien());
    EXPECT_EQ(eco->leerErrores(), "dicho");
}

TEST(GrupoWindows, EndingTheGroupEndsWhatItStartedToo) {
    auto p = iniciar(L"nieto", {.conErrores = true});
    ASSERT_TRUE(p.ok()) << p.error().motivo;
    std::string id;
    for (int i = 0; i < 500 && id.find('\n') == std::string::npos; ++i) {
        id += p->leerErrores();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_NE(id.find('\n'), std::string::npos);
    HANDLE nieto = ::OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(std::stoul(id)));
    ASSERT_NE(nieto, nullptr);
    EXPECT_EQ(::WaitForSingleObject(nieto, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    p->acabar();
    EXPECT_EQ(::WaitForSingleObject(nieto, 10000), static_cast<DWORD>(WAIT_OBJECT_0));
    ::CloseHandle(nieto);
}

TEST(GrupoWindows, AMissingProgramIsReported) {
    auto p = ProcesoGrupo::iniciar({.argv = {R"(C:\no\existe\programa.exe)"}});
    ASSERT_FALSE(p.ok());
    EXPECT_EQ(p.error().que, R"(C:\no\existe\programa.exe)");
    EXPECT_FALSE(ProcesoGrupo::iniciar({}).ok());
}

// A batch file is run by cmd.exe, which acts on & ( ) ^ | < > in its line: each argument still
// reaches it as written, and one that cmd.exe would change even in quotes is refused.
TEST(GrupoWindows, ABatchFileGetsItsArgumentsAsWritten) {
    pruebas::DirectorioTemporal t;
    const fs::path salida = t.ruta() / "argumentos.txt";
    const fs::path lote =
        pruebas::guionCmd(t.ruta() / "lote", {"set \"arg1=%~1\"", "set \"arg2=%~2\"", "set \"arg3=%~3\"",
                                              "set \"arg4=%~4\"", ">\"" + salida.string() + "\" set arg", "exit /b 5"});
    auto p = ProcesoGrupo::iniciar({.argv = {lote.string(), "a&b", "(x) ^y|z", "C:\\Mis Datos\\", "<no>"}});
    ASSERT_TRUE(p.ok()) << p.error().motivo;
    EXPECT_EQ(esperarFin(p.valor()).codigo, 5);
    EXPECT_EQ(pruebas::lineas(salida),
              (std::vector<std::string>{"arg1=a&b", "arg2=(x) ^y|z", "arg3=C:\\Mis Datos\\", "arg4=<no>"}));
    for (const char* malo : {"50%", "a\"b", "a\nb"}) {
        auto r = ProcesoGrupo::iniciar({.argv = {lote.string(), malo}});
        ASSERT_FALSE(r.ok()) << malo;
        EXPECT_EQ(r.error().que, malo);
    }
}

}  // namespace
}  // namespace orvendal
