/*
 * Checks Proceso and ejecutar against real programs such as sh, cat and sleep, so it needs a POSIX
 * system that has them. The tests cover what goes in (arguments, input, environment, folder), what
 * comes out (status, output, errors, peak memory) and who must reap the child when it is killed,
 * moved or destroyed.
 */
#include "apoyo/Proceso.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <cerrno>

#include "apoyo/Entorno.h"

namespace orvendal {
namespace {

using pruebas::ejecutar;
using pruebas::Proceso;

TEST(Proceso, ArgumentsReachTheProgramAsWrittenWithNoShellBetween) {
    // The second "sh" becomes $0, so "$@" starts at "a b". printf repeats its format for each
    // argument, and the empty last one shows as the final bare '|'.
    auto r = ejecutar({"sh", "-c", "printf '%s|' \"$@\"", "sh", "a b", "'c'", "$HOME", "d; e", "*", ""});
    EXPECT_EQ(r.estado, 0) << r.errores;
    EXPECT_EQ(r.salida, "a b|'c'|$HOME|d; e|*||");
}

TEST(Proceso, InputOutputErrorsAndStatusAreKeptApart) {
    auto r = ejecutar({"/bin/sh", "-c", "cat; echo fallo >&2; exit 3"}, {}, "entrada\n");
    EXPECT_EQ(r.estado, 3);
    EXPECT_EQ(r.salida, "entrada\n");
    EXPECT_EQ(r.errores, "fallo\n");
    EXPECT_EQ(ejecutar({"/bin/cat"}).salida, "");  // no input given: /dev/null
    // A megabyte each way holds nothing up.
    std::string mucho(1 << 20, 'x');
    // 1 << 20 is 1048576, the count given to head, so both streams should come back the same size.
    // Nothing reads them until the program has ended.
    auto grande = ejecutar({"/bin/sh", "-c", "cat; cat /dev/null >&2; head -c 1048576 /dev/zero >&2"}, {}, mucho);
    EXPECT_EQ(grande.salida, mucho);
    EXPECT_EQ(grande.errores.size(), mucho.size());
}

TEST(Proceso, EnvironmentIsTheTestsLessItsOwnVariablesWithTheGivenOnesOnTop) {
    ::setenv("ORVENDAL_HEREDADA", "x", 1);
    ::setenv("PRUEBA_PROCESO", "heredada", 1);
    ::setenv("PRUEBA_QUEDA", "queda", 1);
    // ${X-nada} prints "nada" only if X is unset, not if it is empty. The grep count of 1 shows
    // that the given value replaced the inherited one instead of being listed beside it.
    auto r = ejecutar({"/bin/sh", "-c",
                       "echo \"${ORVENDAL_HEREDADA-nada} $PRUEBA_PROCESO $PRUEBA_QUEDA $ORVENDAL_DADA\"; "
                       "env | grep -c '^PRUEBA_PROCESO='"},
                      {"PRUEBA_PROCESO=dada", "ORVENDAL_DADA=si"});
    ::unsetenv("ORVENDAL_HEREDADA");
    ::unsetenv("PRUEBA_PROCESO");
    ::unsetenv("PRUEBA_QUEDA");
    EXPECT_EQ(r.salida, "nada dada queda si\n1\n");
}

TEST(Proceso, OutputToFilesAndAFolderToRunIn) {
    pruebas::DirectorioTemporal t;
    fs::create_directories(t.ruta() / "dentro");
    Proceso p({.argv = {"/bin/sh", "-c", "pwd; echo fallo >&2; echo aqui > relativo.txt"},
               .salida = t.ruta() / "out.txt",
               .errores = t.ruta() / "err.txt",
               .directorio = t.ruta() / "dentro"});
    EXPECT_EQ(p.esperar(), 0);
    EXPECT_EQ(pruebas::leer(t.ruta() / "out.txt"), (t.ruta() / "dentro").string() + "\n");
    EXPECT_EQ(pruebas::leer(t.ruta() / "err.txt"), "fallo\n");
    EXPECT_EQ(pruebas::leer(t.ruta() / "dentro" / "relativo.txt"), "aqui\n");
    // Streams sent to files have no in-memory copy, so both read as empty.
    EXPECT_EQ(p.salida(), "");
    EXPECT_EQ(p.errores(), "");
}

TEST(Proceso, PeakMemoryIsMeasuredWhileWaiting) {
    // At one look every 5 ms or so, 0.2 seconds leaves time for many samples before the process
    // ends.
    Proceso p({.argv = {"sleep", "0.2"}});
    EXPECT_EQ(p.esperar(), 0);
    EXPECT_GT(p.memoriaMaximaKb(), 0);
}

TEST(Proceso, KilledItHasNoExitStatusAndGoneItIsReaped) {
    Proceso p({.argv = {"sleep", "30"}});
    ASSERT_GT(p.pid(), 0) << p.fallo();
    p.matar(SIGTERM);
    EXPECT_EQ(p.esperar(), -1);
    EXPECT_EQ(p.esperar(), -1);  // once more, with nothing left to wait for

    pid_t pid;
    {
        Proceso q({.argv = {"sleep", "30"}});
        pid = q.pid();
        ASSERT_GT(pid, 0);
    }
    // Signal 0 only tests that the process exists. A zombie would still be found, so ESRCH proves
    // it was reaped as well as killed.
    EXPECT_EQ(::kill(pid, 0), -1);
    EXPECT_EQ(errno, ESRCH);
}

TEST(Proceso, MovedTheNewOwnerWaitsAndTheOldOneHasNothing) {
    Proceso a({.argv = {"/bin/sh", "-c", "echo movido; exit 4"}});
    const pid_t pid = a.pid();
    Proceso b(std::move(a));
    EXPECT_EQ(a.pid(), -1);
    // It was moved from before any wait, so its status is still the initial -1.
    EXPECT_EQ(a.esperar(), -1);
    EXPECT_EQ(b.pid(), pid);

    Proceso c({.argv = {"sleep", "30"}});
    const pid_t anterior = c.pid();
    c = std::move(b);
    EXPECT_EQ(::kill(anterior, 0), -1);  // the one it held was killed and reaped
    EXPECT_EQ(c.esperar(), 4);
    EXPECT_EQ(c.salida(), "movido\n");
}

TEST(Proceso, AProgramThatCannotStartSaysWhy) {
    auto r = ejecutar({"/no/existe/programa", "x"});
    EXPECT_EQ(r.estado, -1);
    EXPECT_NE(r.errores.find("/no/existe/programa"), std::string::npos) << r.errores;
    // With no '/' in the name this goes through the PATH search, unlike the absolute path above.
    Proceso p({.argv = {"no-existe-programa-orvendal"}});
    EXPECT_EQ(p.pid(), -1);
    EXPECT_NE(p.fallo().find("no-existe-programa-orvendal"), std::string::npos);
    EXPECT_EQ(p.esperar(), -1);
    EXPECT_FALSE(Proceso({.argv = {}}).fallo().empty());
}

}  // namespace
}  // namespace orvendal
