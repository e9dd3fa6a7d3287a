/*
 * Checks on Windows that a folder's lock keeps other holders out, can be taken again inside the
 * same process, and goes when its last owner does. The tests play the other process by opening the
 * lock file through a handle of their own and calling LockFileEx on it, since Windows sets
 * byte-range locks of separate handles against each other even within one process. Failures are
 * told apart by `ocupado`: true when another holds the lock, false when the folder cannot hold
 * one.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include "apoyo/Entorno.h"
#include "plataforma/Cerrojo.h"
#include "plataforma/Rutas.h"

namespace orvendal::archivos {
namespace {

using pruebas::DirectorioTemporal;

// Whether another holder (a handle of its own, as another process has) can lock the file now.
bool otroLoToma(const fs::path& carpeta) {
    // OPEN_ALWAYS creates a missing file but not a missing folder, so false also comes back when
    // the folder for the lock file is not there.
    HANDLE h = ::CreateFileW((carpeta / kCarpetaPropia / "cerrojo").c_str(), GENERIC_READ | GENERIC_WRITE,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    OVERLAPPED o{};
    // Without LOCKFILE_FAIL_IMMEDIATELY the probe would wait for the holder, which is this same
    // thread, and hang. Closing the handle gives up what it took.
    const bool tomado = ::LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD, &o);
    ::CloseHandle(h);
    return tomado;
}

TEST(CerrojoWindows, HeldAgainstOthersSharedInsideThisProcessDroppedAtTheEnd) {
    DirectorioTemporal t;
    const fs::path carpeta = t.ruta() / rutaDesdeUtf8("Hist\u00f3rico A\u00f1o");
    fs::create_directories(carpeta);
    {
        auto primero = Cerrojo::tomar(carpeta);
        ASSERT_TRUE(primero.ok()) << primero.error().fallo.motivo;
        EXPECT_TRUE(primero->primero());
        EXPECT_FALSE(otroLoToma(carpeta));
        {
            // The same folder spelled another way must be recognised as already held, so this
            // succeeds but is not `primero`.
            auto segundo = Cerrojo::tomar(carpeta / "." / "");
            ASSERT_TRUE(segundo.ok());
            EXPECT_FALSE(segundo->primero());
        }
        EXPECT_FALSE(otroLoToma(carpeta));
        // The lock must follow the move: `primero` no longer owns it, and `movido` keeps it until
        // the block closes.
        Cerrojo movido = std::move(primero).valor();
        EXPECT_FALSE(otroLoToma(carpeta));
    }
    EXPECT_TRUE(otroLoToma(carpeta));
    auto otraVez = Cerrojo::tomar(carpeta);
    ASSERT_TRUE(otraVez.ok());
    EXPECT_TRUE(otraVez->primero());
}

TEST(CerrojoWindows, RefusedAsBusyWhileAnotherHoldsItAndNamedInUtfEight) {
    DirectorioTemporal t;
    const fs::path carpeta = t.ruta() / rutaDesdeUtf8("a\u00f1o");
    fs::create_directories(carpeta / kCarpetaPropia);
    HANDLE otro = ::CreateFileW((carpeta / kCarpetaPropia / "cerrojo").c_str(), GENERIC_READ | GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS, 0, nullptr);
    ASSERT_NE(otro, INVALID_HANDLE_VALUE);
    OVERLAPPED o{};
    ASSERT_TRUE(::LockFileEx(otro, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &o));
    auto r = Cerrojo::tomar(carpeta);
    ASSERT_FALSE(r.ok());
    EXPECT_TRUE(r.error().ocupado);
    EXPECT_EQ(r.error().fallo.que, utf8DeRuta(carpeta));
    EXPECT_NE(r.error().fallo.motivo.find("otra ejecuci\u00f3n"), std::string::npos);
    ::CloseHandle(otro);
    EXPECT_TRUE(Cerrojo::tomar(carpeta).ok());
}

TEST(CerrojoWindows, AFolderThatCannotHoldOneSaysWhy) {
    DirectorioTemporal t;
    auto r = Cerrojo::tomar(t.ruta() / "no-existe");
    ASSERT_FALSE(r.ok());
    EXPECT_FALSE(r.error().ocupado);
    EXPECT_FALSE(r.error().fallo.motivo.empty());
}

}  // namespace
}  // namespace orvendal::archivos
