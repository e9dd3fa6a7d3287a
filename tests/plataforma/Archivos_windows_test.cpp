/*
 * Puts the file helpers through what is particular to Windows: backslashes, accented names, files
 * held open by another handle and moves the system refuses. Paths are built from UTF-8 with
 * rutaDesdeUtf8 and checked as wide names or turned back into UTF-8, so letters lost on the way
 * would show. As each replacement passes through a temporary file, the listings also check that
 * none is left, whether the replacement worked or not.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <memory>
#include <set>
#include <thread>

#include "apoyo/Entorno.h"
#include "plataforma/Archivos.h"
#include "plataforma/Rutas.h"
#include "plataforma/SistemaArchivos.h"

namespace orvendal::archivos {
namespace {

using pruebas::DirectorioTemporal;

// Wide names, because string() on Windows converts to the narrow code page, which may lack the
// letters used here.
std::vector<std::wstring> nombres(const fs::path& carpeta) {
    std::vector<std::wstring> n;
    for (const auto& e : fs::directory_iterator(carpeta)) n.push_back(e.path().filename().wstring());
    std::sort(n.begin(), n.end());
    return n;
}

Resultado<> reemplazar(const fs::path& ruta, std::string_view bytes) {
    ArchivoTemporal temporal(ruta);
    if (auto r = temporal.escribir(bytes); !r) return r;
    return temporal.confirmar();
}

// Holds a file open as another program would.
class Retenido {
  public:
    // `compartir` says what others may do while the handle is open. With FILE_SHARE_READ alone,
    // they can read the file but not write, delete or replace it.
    Retenido(const fs::path& ruta, DWORD compartir)
        : h_(::CreateFileW(ruta.c_str(), GENERIC_READ, compartir, nullptr, OPEN_EXISTING, 0, nullptr)) {}
    // CreateFileW reports failure with INVALID_HANDLE_VALUE, not null, and such a value is not to
    // be closed.
    ~Retenido() {
        if (h_ != INVALID_HANDLE_VALUE) ::CloseHandle(h_);
    }
    bool abierto() const { return h_ != INVALID_HANDLE_VALUE; }

  private:
    HANDLE h_;
};

TEST(ArchivosWindows, ReplacingWorksWithBackslashesAndAccentsAndLeavesOnlyTheNewFile) {
    DirectorioTemporal t;
    // The folder as a person types it: backslashes, accents, spaces.
    const fs::path carpeta = rutaDesdeUtf8(utf8DeRuta(t.ruta()) + "\\Hist\u00f3ricos A\u00f1o\\57-2026");
    // create_directories returns true only when it made something, so this also shows that the
    // folder is new.
    ASSERT_TRUE(fs::create_directories(carpeta));
    const fs::path ruta = carpeta / rutaDesdeUtf8("Mar\u00eda Jos\u00e9.html");
    pruebas::escribir(ruta, "viejo");
    auto r = reemplazar(ruta, "nuevo");
    ASSERT_TRUE(r.ok()) << r.error().que << ": " << r.error().motivo;
    EXPECT_EQ(pruebas::leer(ruta), "nuevo");
    EXPECT_EQ(nombres(carpeta), std::vector<std::wstring>{L"Mar\u00eda Jos\u00e9.html"});
    EXPECT_EQ(leer(ruta).valor(), "nuevo");
}

TEST(ArchivosWindows, AReplaceThatFailsKeepsTheOldFileAndRemovesItsTemporary) {
    DirectorioTemporal t;
    const fs::path ruta = t.ruta() / rutaDesdeUtf8("bolet\u00edn.html");
    pruebas::escribir(ruta, "bueno");
    // A folder where the file goes is not replaced: MoveFileExW refuses, and what it holds stays.
    const fs::path carpeta = t.ruta() / rutaDesdeUtf8("a\u00f1o.html");
    // Writing a file inside it makes a folder of that name, and one that is not empty.
    pruebas::escribir(carpeta / "dentro", "x");
    auto r = reemplazar(carpeta, "nuevo");
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().que, utf8DeRuta(carpeta));
    // The refusal is told in the C library's words, not in the text Windows gives for its own
    // error codes.
    EXPECT_EQ(r.error().motivo, "Permission denied");
    EXPECT_EQ(pruebas::leer(carpeta / "dentro"), "x");
    EXPECT_EQ(nombres(t.ruta()), (std::vector<std::wstring>{L"a\u00f1o.html", L"bolet\u00edn.html"}));
}

TEST(ArchivosWindows, AFileHeldForAMomentIsReplacedOnceItIsLetGo) {
    DirectorioTemporal t;
    const fs::path ruta = t.ruta() / rutaDesdeUtf8("bolet\u00edn.html");
    pruebas::escribir(ruta, "bueno");
    // As a scanner does with a file it saw change: opened, read, closed again.
    auto retenido = std::make_unique<Retenido>(ruta, FILE_SHARE_READ);
    ASSERT_TRUE(retenido->abierto());
    // The first attempt most likely meets the file still held, so the replacement passes only by
    // trying again until the handle is closed, some 50 ms later.
    std::thread soltar([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        retenido.reset();
    });
    auto r = reemplazar(ruta, "nuevo");
    // Joined before anything is checked: destroying a thread that is still joinable ends the
    // program.
    soltar.join();
    EXPECT_TRUE(r.ok()) << r.error().motivo;
    EXPECT_EQ(pruebas::leer(ruta), "nuevo");
    EXPECT_EQ(nombres(t.ruta()), std::vector<std::wstring>{L"bolet\u00edn.html"});
}

TEST(ArchivosWindows, TemporaryNamesAreNewFilesNeverAnExistingOne) {
    DirectorioTemporal t;
    // The part to fill in is the XXXXXX; what follows, ".orvendal-tmp", is 13 characters long, the
    // length passed to crearTemporal below.
    std::string plantilla = utf8DeRuta(t.ruta() / rutaDesdeUtf8(".a\u00f1o.html.XXXXXX.orvendal-tmp"));
    std::set<std::string> vistos;
    for (int i = 0; i < 50; ++i) {
        // crearTemporal writes the chosen name over the template, so each round needs a fresh
        // copy.
        std::string p = plantilla;
        const int fd = sistemaArchivos().crearTemporal(p.data(), 13);
        ASSERT_GE(fd, 0) << p;
        EXPECT_EQ(sistemaArchivos().cerrar(fd), 0);
        // insert() gives false for a name already seen. The files stay in the folder, so every
        // round has to find another name.
        EXPECT_TRUE(vistos.insert(p).second) << p;
        EXPECT_TRUE(fs::exists(rutaDesdeUtf8(p))) << p;
    }
    // A template that names no new file at all is refused, not created.
    std::string malo = utf8DeRuta(t.ruta() / "sin-equis.orvendal-tmp");
    EXPECT_EQ(sistemaArchivos().crearTemporal(malo.data(), 13), -1);
    // errno is read straight after the refused call, before another one can change it.
    EXPECT_EQ(errno, EINVAL);
}

TEST(ArchivosWindows, MissingFoldersAndFilesSayWhyInUtfEight) {
    DirectorioTemporal t;
    const fs::path falta = t.ruta() / rutaDesdeUtf8("a\u00f1o") / "a.html";
    auto r = reemplazar(falta, "x");
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().que, utf8DeRuta(falta));
    EXPECT_EQ(r.error().motivo, "No such file or directory");
    auto l = leer(falta);
    ASSERT_FALSE(l.ok());
    EXPECT_EQ(l.error().motivo, "No such file or directory");
    // The failed write did not create the missing folder either.
    EXPECT_FALSE(fs::exists(t.ruta() / rutaDesdeUtf8("a\u00f1o")));
}

TEST(ArchivosWindows, LeftoverTemporaryFilesWithAccentedNamesAreSweptAway) {
    DirectorioTemporal t;
    pruebas::escribir(t.ruta() / rutaDesdeUtf8("a\u00f1o") / rutaDesdeUtf8(".ni\u00f1o.html.Xy12Zq.orvendal-tmp"), "x");
    pruebas::escribir(t.ruta() / rutaDesdeUtf8("a\u00f1o") / rutaDesdeUtf8("ni\u00f1o.html"), "x");
    // Only the name with the suffix counts, and it has to be recognised with an accent both in it
    // and in its folder.
    EXPECT_EQ(limpiarTemporales(t.ruta()), 1);
    EXPECT_EQ(nombres(t.ruta() / rutaDesdeUtf8("a\u00f1o")), std::vector<std::wstring>{L"ni\u00f1o.html"});
}

}  // namespace
}  // namespace orvendal::archivos
