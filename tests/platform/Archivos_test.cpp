/*
 * Exercises the file helpers on real temporary folders: replacing a file through a temporary one,
 * sweeping leftovers, and listing or creating folders. A replacement is written beside its target
 * and takes its place only on confirmation; otherwise the target keeps its bytes. The tests
 * therefore check the folder's listing as well as the file's content.
 */
#include "platform/Archivos.h"

#include <gtest/gtest.h>

#include "support/Entorno.h"

namespace orvendal::archivos {
namespace {

using pruebas::DirectorioTemporal;

// Directory iteration has no defined order, so the names are sorted to make comparisons stable.
std::vector<std::string> nombres(const fs::path& carpeta) {
    std::vector<std::string> n;
    for (const auto& e : fs::directory_iterator(carpeta)) n.push_back(e.path().filename().string());
    std::sort(n.begin(), n.end());
    return n;
}

// Replaces `ruta` with `bytes` through a temporary file; true when it did.
bool reemplazar(const fs::path& ruta, std::string_view bytes) {
    // If the write fails, && skips the confirmation, and the destructor then discards the
    // temporary file.
    ArchivoTemporal temporal(ruta);
    return temporal.escribir(bytes) && temporal.confirmar();
}

TEST(Archivos, AtomicReplaceLeavesOnlyTheNewFile) {
    DirectorioTemporal t;
    fs::path ruta = t.ruta() / "a.html";
    pruebas::escribir(ruta, "viejo");
    EXPECT_TRUE(reemplazar(ruta, "nuevo"));
    EXPECT_EQ(pruebas::leer(ruta), "nuevo");
    EXPECT_EQ(nombres(t.ruta()), std::vector<std::string>{"a.html"});
    // The new file must be readable by other users too; one left private to its owner fails here.
    EXPECT_EQ(fs::status(ruta).permissions() & fs::perms::others_read, fs::perms::others_read);
}

TEST(Archivos, UnconfirmedTemporaryFileIsRemovedAndTargetKept) {
    DirectorioTemporal t;
    fs::path ruta = t.ruta() / "a.png";
    pruebas::escribir(ruta, "bueno");
    {
        ArchivoTemporal temporal(ruta);
        ASSERT_TRUE(temporal.escribir("a medias"));
        // Two entries, the target and the unconfirmed file, show that the temporary one lives in
        // the same folder.
        EXPECT_EQ(nombres(t.ruta()).size(), 2u);
    }
    EXPECT_EQ(pruebas::leer(ruta), "bueno");
    EXPECT_EQ(nombres(t.ruta()), std::vector<std::string>{"a.png"});
}

TEST(Archivos, WriteIntoMissingFolderFails) {
    DirectorioTemporal t;
    EXPECT_FALSE(reemplazar(t.ruta() / "no" / "a.html", "x"));
    EXPECT_FALSE(fs::exists(t.ruta() / "no"));
}

TEST(Archivos, LeftoverTemporaryFilesAreSweptAway) {
    DirectorioTemporal t;
    pruebas::escribir(t.ruta() / "h" / "archivos" / ".a.html.Xy12Zq.orvendal-tmp", "x");
    pruebas::escribir(t.ruta() / "h" / "a.html", "x");
    pruebas::escribir(t.ruta() / "h" / ".oculto", "x");
    // Only the first file counts, two folders down. The .oculto file shows that a leading dot
    // alone does not mark a leftover.
    EXPECT_EQ(limpiarTemporales(t.ruta()), 1);
    EXPECT_TRUE(fs::exists(t.ruta() / "h" / "a.html"));
    EXPECT_TRUE(fs::exists(t.ruta() / "h" / ".oculto"));
}

TEST(Archivos, SubfoldersAreListedByNameWithoutFiles) {
    DirectorioTemporal t;
    fs::create_directories(t.ruta() / "57-2026");
    fs::create_directories(t.ruta() / "123-2023");
    pruebas::escribir(t.ruta() / "nota.txt", "x");
    auto lista = listarSubcarpetas(t.ruta());
    ASSERT_EQ(lista.size(), 2u);
    // The order is that of text, not numbers: "123-2023" precedes "57-2026" because '1' sorts
    // before '5'.
    EXPECT_EQ(lista[0], t.ruta() / "123-2023");
    EXPECT_EQ(lista[1], t.ruta() / "57-2026");
    EXPECT_TRUE(listarSubcarpetas(t.ruta() / "no-existe").empty());
}

TEST(Archivos, CreatingAnExistingFolderIsNoError) {
    DirectorioTemporal t;
    EXPECT_TRUE(crearCarpeta(t.ruta() / "x"));
    EXPECT_TRUE(crearCarpeta(t.ruta() / "x"));
    pruebas::escribir(t.ruta() / "f", "x");
    EXPECT_FALSE(crearCarpeta(t.ruta() / "f"));
}

}  // namespace
}  // namespace orvendal::archivos
