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
    e.modulo->idcolegio = "123";
    e.modulo->anoActual = "2023";
    EXPECT_EQ(carpetaHistorico(*e.modulo), e.modulo->ajustes().archivo / "123-2023");
    EXPECT_EQ(carpetaArchivos(*e.modulo, {carpeta::kInfoFinal}),
              e.modulo->ajustes().archivo / "123-2023" / "archivos" / "infoFinal");
    e.modulo->idcolegio = "../1\r\n";
    EXPECT_EQ(carpetaHistorico(*e.modulo), e.modulo->ajustes().archivo / "1-2023");
}

TEST(CarpetaHistorico, FoldersAreCreatedFromTheOutsideIn) {
    pruebas::Entorno e;
    e.modulo->idcolegio = "57";
    e.modulo->anoActual = "2026";
    fs::path destino = carpetaArchivos(*e.modulo, {carpeta::kImages, carpeta::kLabels});
    EXPECT_TRUE(crearCarpetas(*e.modulo, destino));
    EXPECT_TRUE(fs::is_directory(destino));
    EXPECT_TRUE(crearCarpetas(*e.modulo, destino));
}

}  // namespace
}  // namespace orvendal
