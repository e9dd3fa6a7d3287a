/*
 * Covers how school and year become a folder name and how the folders below the archive root are
 * created. Each value is first reduced to a single harmless path component, then joined as
 * school-year, and the folders are made one level at a time so that a failure can name the level
 * that stopped it.
 */
#include "service/CarpetaHistorico.h"

#include <gtest/gtest.h>

#include "support/Entorno.h"

namespace orvendal {
namespace {

TEST(Componente, RemovesWhatCouldNameAnotherPlace) {
    struct Caso {
        const char* valor;
        const char* nombre;
    };
    // Separators, control characters and characters that Windows forbids are removed, and then
    // leading dots. The order matters for ".<.": removing < leaves "..", which would name the
    // parent folder, so the dots must be looked at afterwards. A dot inside a name stays, and
    // Latin-1 \xD1 comes out as UTF-8.
    for (const Caso& c :
         {Caso{"1001", "1001"}, Caso{"10\r\n01\n", "1001"}, Caso{"../../etc/passwd", "etcpasswd"},
          Caso{"..\\..\\x", "x"}, Caso{"/abs/olute", "absolute"}, Caso{"C:\\Windows", "CWindows"},
          Caso{"a<b>c:d\"e|f?g*h", "abcdefgh"}, Caso{"...", ""}, Caso{"....", ""}, Caso{".", ""}, Caso{".<.", ""},
          Caso{"a\tb\x01"
               "c\x7F",
               "abc"},
          Caso{"CIENCIAS NATURALES", "CIENCIAS NATURALES"}, Caso{"NOTA:", "NOTA"}, Caso{"ESPA\xD1OL", "ESPA\u00d1OL"},
          Caso{"a.b", "a.b"}}) {
        EXPECT_EQ(componente(c.valor), c.nombre) << c.valor;
    }
}

TEST(CarpetaHistorico, SchoolAndYearNameTheFolder) {
    pruebas::Entorno e;
    e.valores.idColegio = "123";
    e.valores.anoActual = "2023";
    const fs::path& raiz = e.ajustes().archivo;
    EXPECT_EQ(nombreHistorico(e.valores), "123-2023");
    EXPECT_EQ(carpetaHistorico(raiz, e.valores), raiz / "123-2023");
    EXPECT_EQ(e.tarea.carpetaHistorico(), raiz / "123-2023");
    EXPECT_EQ(e.tarea.carpetaArchivos({carpeta::kInfoFinal}), raiz / "123-2023" / "archivos" / "infoFinal");
    // The task reads the values at each call, so this change reaches its folder without building a
    // new task.
    e.valores.idColegio = "../1\r\n";
    EXPECT_EQ(carpetaHistorico(raiz, e.valores), raiz / "1-2023");
    EXPECT_EQ(e.tarea.carpetaHistorico(), raiz / "1-2023");
}

TEST(CarpetaHistorico, FoldersAreCreatedFromTheOutsideIn) {
    pruebas::Entorno e;
    e.sesion();
    const fs::path& raiz = e.ajustes().archivo;
    fs::path destino = e.tarea.carpetaArchivos({carpeta::kImages, carpeta::kLabels});
    auto r = crearCarpetas(raiz, destino);
    EXPECT_TRUE(r.ok()) << r.error().motivo;
    EXPECT_TRUE(fs::is_directory(destino));
    // Folders that already exist are not an error, so a second call succeeds.
    EXPECT_TRUE(crearCarpetas(raiz, destino).ok());
}

TEST(CarpetaHistorico, AStepThatCannotBeAFolderIsNamed) {
    pruebas::Entorno e;
    e.sesion();
    const fs::path& raiz = e.ajustes().archivo;
    // A plain file occupies the place of the year's folder. The error must name that path, not the
    // deeper destination, and the file must keep its content.
    pruebas::escribir(e.historico(), "un archivo donde iria la carpeta");
    auto r = crearCarpetas(raiz, e.tarea.carpetaArchivos({carpeta::kImages}));
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().que, e.historico().string());
    EXPECT_FALSE(r.error().motivo.empty());
    EXPECT_EQ(pruebas::leer(e.historico()), "un archivo donde iria la carpeta");
}

}  // namespace
}  // namespace orvendal
