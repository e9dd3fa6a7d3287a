// The Windows form of the tests' program starter, driven through cmd.exe.
#include "apoyo/Proceso.h"

#include <gtest/gtest.h>

#include "apoyo/Entorno.h"

namespace orvendal {
namespace {

using pruebas::ejecutar;
using pruebas::Proceso;

// cmd's "echo" writes what follows it to the end of the line, "\r\n" after.
TEST(ProcesoWindows, InputOutputErrorsAndStatusAreKeptApart) {
    auto r = ejecutar({"cmd", "/d", "/c", "more& echo fallo>&2& exit 3"}, {}, "entrada\r\n");
    EXPECT_EQ(r.estado, 3);
    EXPECT_EQ(r.salida, "entrada\r\n");
    EXPECT_EQ(r.errores, "fallo\r\n");
    EXPECT_EQ(ejecutar({"cmd", "/d", "/c", "more"}).salida, "");  // no input given: NUL
}

TEST(ProcesoWindows, EnvironmentIsTheTestsLessItsOwnVariablesWithTheGivenOnesOnTop) {
    ::setenv("ORVENDAL_HEREDADA", "x", 1);
    ::setenv("PRUEBA_PROCESO", "heredada", 1);
    ::setenv("PRUEBA_QUEDA", "queda", 1);
    auto r = ejecutar({"cmd", "/d", "/c", "echo %ORVENDAL_HEREDADA%-%PRUEBA_PROCESO%-%PRUEBA_QUEDA%-%ORVENDAL_DADA%"},
                      {"PRUEBA_PROCESO=dada", "ORVENDAL_DADA=si"});
    ::unsetenv("ORVENDAL_HEREDADA");
    ::unsetenv("PRUEBA_PROCESO");
    ::unsetenv("PRUEBA_QUEDA");
    EXPECT_EQ(r.salida, "%ORVENDAL_HEREDADA%-dada-queda-si\r\n");
}

TEST(ProcesoWindows, OutputToFilesAndAFolderToRunIn) {
    pruebas::DirectorioTemporal t;
    fs::create_directories(t.ruta() / "dentro");
    Proceso p({.argv = {"cmd", "/d", "/c", "echo fuera& echo fallo>&2& echo aqui> relativo.txt"},
               .salida = t.ruta() / "out.txt",
               .errores = t.ruta() / "err.txt",
               .directorio = t.ruta() / "dentro"});
    EXPECT_EQ(p.esperar(), 0) << p.fallo();
    EXPECT_EQ(pruebas::leer(t.ruta() / "out.txt"), "fuera\r\n");
    EXPECT_EQ(pruebas::leer(t.ruta() / "err.txt"), "fallo\r\n");
    EXPECT_EQ(pruebas::leer(t.ruta() / "dentro" / "relativo.txt"), "aqui\r\n");
    EXPECT_EQ(p.salida(), "");
}

TEST(ProcesoWindows, KilledItHasNoExitStatusAndAMissingProgramSaysWhy) {
    Proceso p({.argv = {"cmd", "/d", "/c", "ping -n 30 127.0.0.1"}});
    ASSERT_GT(p.pid(), 0) << p.fallo();
    p.matar(15);
    EXPECT_EQ(p.esperar(), -1);
    EXPECT_EQ(p.esperar(), -1);  // once more, with nothing left to wait for

    auto r = ejecutar({"no-existe-este-programa.exe"});
    EXPECT_EQ(r.estado, -1);
    EXPECT_NE(r.errores.find("no-existe-este-programa.exe"), std::string::npos) << r.errores;
}

}  // namespace
}  // namespace orvendal
