/*
 * Checks the lock on a history folder against real processes: the flock command, run as a child,
 * and a forked copy of the test. The lock is a file inside the folder's own subfolder; it shuts
 * out other processes but can be taken again within this one, where only the first holder reports
 * primero(). Refusals come in two kinds, told apart by `ocupado`: another process holds the lock,
 * or it cannot be taken at all.
 */
#include "plataforma/Cerrojo.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "apoyo/Entorno.h"
#include "apoyo/Proceso.h"

namespace orvendal::archivos {
namespace {

using pruebas::DirectorioTemporal;

// Whether another process can take the lock file at once, as flock(1) tries it.
bool otroProcesoLoToma(const fs::path& carpeta) {
    // flock exits with 0 only if it got the lock and `true` ran. It lets go as soon as that ends,
    // so asking does not alter the state.
    return pruebas::ejecutar({"flock", "--nonblock", (carpeta / kCarpetaPropia / "cerrojo").string(), "true"}).estado ==
           0;
}

TEST(Cerrojo, HeldAgainstOtherProcessesSharedInsideThisOneDroppedAtTheEnd) {
    DirectorioTemporal t;
    {
        auto primero = Cerrojo::tomar(t.ruta());
        ASSERT_TRUE(primero.ok()) << primero.error().fallo.motivo;
        EXPECT_TRUE(primero->primero());
        EXPECT_TRUE(fs::is_directory(t.ruta() / kCarpetaPropia));
        EXPECT_FALSE(otroProcesoLoToma(t.ruta()));
        {
            // The same folder spelled differently: the second hold is recognised by the folder,
            // not by the text of its path.
            auto segundo = Cerrojo::tomar(t.ruta() / "." / "");
            ASSERT_TRUE(segundo.ok());
            EXPECT_FALSE(segundo->primero());
        }
        // The shared hold ending does not drop the first one.
        EXPECT_FALSE(otroProcesoLoToma(t.ruta()));
        // Moving hands the hold over without a gap; the lock must not drop while `movido` lives.
        Cerrojo movido = std::move(primero).valor();
        EXPECT_FALSE(otroProcesoLoToma(t.ruta()));
    }
    EXPECT_TRUE(otroProcesoLoToma(t.ruta()));
    // Once all holds have ended, the next one counts as the first again.
    auto otraVez = Cerrojo::tomar(t.ruta());
    ASSERT_TRUE(otraVez.ok());
    EXPECT_TRUE(otraVez->primero());
}

// What another user put in place of the lock file is neither waited on nor followed: a FIFO
// (a plain open would wait for a writer for ever), a link to a file elsewhere.
TEST(Cerrojo, ALockFileThatIsNotARegularFileIsRefusedAtOnce) {
    DirectorioTemporal t;
    const fs::path fuera = t.ruta() / "fuera";
    pruebas::escribir(fuera, "de otro");
    struct Caso {
        const char* que;
        std::function<void(const fs::path&)> poner;
    };
    for (const Caso& c : {Caso{"fifo", [](const fs::path& a) { ASSERT_EQ(::mkfifo(a.c_str(), 0666), 0); }},
                          Caso{"enlace", [&](const fs::path& a) { fs::create_symlink(fuera, a); }},
                          Caso{"carpeta", [](const fs::path& a) { fs::create_directories(a); }}}) {
        SCOPED_TRACE(c.que);
        const fs::path historico = t.ruta() / c.que;
        fs::create_directories(historico / kCarpetaPropia);
        c.poner(historico / kCarpetaPropia / "cerrojo");
        // Something odd in the lock's place is not taken for another process at work.
        EXPECT_FALSE(Cerrojo::ocupadaPorOtro(historico));
        auto r = Cerrojo::tomar(historico);
        ASSERT_FALSE(r.ok());
        EXPECT_FALSE(r.error().ocupado);
        EXPECT_NE(r.error().fallo.motivo.find("cerrojo"), std::string::npos) << r.error().fallo.motivo;
    }
    EXPECT_EQ(pruebas::leer(fuera), "de otro");
}

TEST(Cerrojo, RefusedWhileAnotherProcessHoldsIt) {
    DirectorioTemporal t;
    // Made here because the child opens the lock file itself, before any Cerrojo has created the
    // folder.
    fs::create_directories(t.ruta() / kCarpetaPropia);
    const fs::path archivo = t.ruta() / kCarpetaPropia / "cerrojo";
    // The child writes to this pipe only after flock() has returned, so the parent's read blocks
    // until the lock is really held. Without it, the parent might take the lock first.
    int aviso[2];
    ASSERT_EQ(::pipe(aviso), 0);
    const pid_t otro = ::fork();
    if (otro == 0) {
        const int fd = ::open(archivo.c_str(), O_RDWR | O_CREAT, 0600);
        ::flock(fd, LOCK_EX);
        [[maybe_unused]] auto n = ::write(aviso[1], "x", 1);
        ::pause();
        ::_exit(0);
    }
    char c;
    ASSERT_EQ(::read(aviso[0], &c, 1), 1);
    auto r = Cerrojo::tomar(t.ruta());
    ASSERT_FALSE(r.ok());
    EXPECT_TRUE(r.error().ocupado);
    EXPECT_EQ(r.error().fallo.que, t.ruta().string());
    EXPECT_NE(r.error().fallo.motivo.find("otra ejecuci\u00f3n"), std::string::npos);
    ::kill(otro, SIGKILL);
    ::waitpid(otro, nullptr, 0);
    ::close(aviso[0]);
    ::close(aviso[1]);
    // The system drops a flock when the process holding it dies, and waitpid has made sure that it
    // has. The file left behind does not count as a lock.
    EXPECT_TRUE(Cerrojo::tomar(t.ruta()).ok());
}

TEST(Cerrojo, AFolderThatCannotHoldOneSaysWhy) {
    DirectorioTemporal t;
    // A missing history folder is reported, not created, and `ocupado` stays false because nobody
    // holds anything.
    auto r = Cerrojo::tomar(t.ruta() / "no-existe");
    ASSERT_FALSE(r.ok());
    EXPECT_FALSE(r.error().ocupado);
    EXPECT_NE(r.error().fallo.motivo.find("No such file"), std::string::npos) << r.error().fallo.motivo;
}

}  // namespace
}  // namespace orvendal::archivos
