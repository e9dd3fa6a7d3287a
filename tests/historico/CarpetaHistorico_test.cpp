#include "historico/CarpetaHistorico.h"

#include <gtest/gtest.h>

#include "apoyo/Entorno.h"
#include "historico/UbicacionHistorico.h"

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
          Caso{"a.b", "a.b"},
          // The five bytes Windows-1252 leaves unassigned become C1 controls: removed with the rest.
          Caso{"A\x81"
               "B\x8D\x8F\x90\x9D"
               "C",
               "ABC"},
          Caso{".\x81.", ""}, Caso{"\x80\x9F", "\u20ac\u0178"}}) {
        EXPECT_EQ(componente(c.valor), c.nombre) << c.valor;
    }
}

// Windows drops the dots and spaces a name ends with as it stores it: a component ends in neither
// there, or the file would be written under another name than the one the pages and the record
// give. Linux keeps them, as the historics stored there have them.
TEST(Componente, EndsAsTheSystemStoresAName) {
    struct Caso {
        std::string valor;
        std::string posix;
        std::string windows;
    };
    const std::string equis(kLargoComponente - 1, 'x');
    for (const Caso& c : {Caso{"Bogot\xE1 D.C.", "Bogot\u00e1 D.C.", "Bogot\u00e1 D.C"},
                          Caso{"NOTA: ", "NOTA ", "NOTA"}, Caso{"1001 \r\n", "1001 ", "1001"}, Caso{"a .?", "a .", "a"},
                          Caso{". .", ". .", ""}, Caso{"D.C. Norte", "D.C. Norte", "D.C. Norte"},
                          // A cut that leaves a space at the end.
                          Caso{equis + " y", equis + " ", equis}}) {
#if defined(_WIN32)
        EXPECT_EQ(componente(c.valor), c.windows) << c.valor;
#else
        EXPECT_EQ(componente(c.valor), c.posix) << c.valor;
#endif
    }
}

TEST(Componente, ALongValueIsCutAtACharacterBoundaryLeavingRoomForItsEnding) {
    const std::string enes(130, '\xF1');  // two bytes each in UTF-8
    std::string enesUtf8;
    for (int i = 0; i < 130; ++i) enesUtf8 += "\u00f1";
    struct Caso {
        std::string valor;
        std::string nombre;
    };
    for (const Caso& c : {
             Caso{std::string(240, '7'), std::string(240, '7')},
             Caso{std::string(300, '7'), std::string(240, '7')},
             Caso{enes, enesUtf8.substr(0, 240)},
             Caso{std::string("7").append(enes), std::string("7").append(enesUtf8, 0, 238)},
             Caso{std::string(300, 'x') + ".png", std::string(236, 'x') + ".png"},
             // Removing comes first: what is removed does not count.
             Caso{std::string(240, '7') + std::string(20, '\x81') + "..", std::string(240, '7')},
         }) {
        const std::string nombre = componente(c.valor);
        EXPECT_EQ(nombre, c.nombre) << c.valor;
        EXPECT_LE(nombre.size(), kLargoComponente);
        EXPECT_LE((nombre + "-alumno.jpg").size(), archivos::kLargoNombre);
    }
}

TEST(CarpetaHistorico, SchoolAndYearNameTheFolder) {
    pruebas::Entorno e;
    const fs::path& raiz = e.ajustes().archivo;
    struct Caso {
        std::string id, anio, nombre, recortada;
    };
    for (const Caso& c :
         {Caso{"123", "2023", "123-2023", "123-2023"}, Caso{"../1\r\n", "2023", "1-2023", "1-2023"},
#ifdef _WIN32
          // Windows stores no name ending in a space: the components end as it would store them.
          Caso{" 7 ", "2026 ", " 7-2026", "7-2026"},
#else
          Caso{" 7 ", "2026 ", " 7 -2026 ", "7-2026"},
#endif
          // Two long values still make one name the file system takes.
          Caso{std::string(300, '5'), std::string(300, '2'), std::string(240, '5') + "-" + std::string(14, '2'),
               std::string(kLargoComponente, '5') + "-" + std::string(kLargoComponente, '2')}}) {
        e.valores.idColegio = c.id;
        e.valores.anoActual = c.anio;
        EXPECT_EQ(nombreHistorico(e.valores), c.nombre);
        EXPECT_EQ(carpetaHistorico(raiz, e.valores), raiz / c.nombre);
        const UbicacionHistorico u(raiz, e.valores);
        EXPECT_EQ(u.raiz(), raiz);
        EXPECT_EQ(u.nombre(), c.nombre);
        EXPECT_EQ(u.carpeta(), raiz / c.nombre);
        EXPECT_EQ(u.carpetaRecortada(), raiz / c.recortada);
        EXPECT_EQ(u.archivos({carpeta::kInfoFinal}), raiz / c.nombre / "archivos" / "infoFinal");
        EXPECT_EQ(u.relativa(u.archivos({carpeta::kFotos}) / "9-alumno.jpg"), "archivos/fotos/9-alumno.jpg");
        EXPECT_EQ(u.relativa(u.carpeta() / "index.html"), "index.html");
    }
}

TEST(CarpetaHistorico, ARunNamesItsHistoricOnceFromTheSessionItHasThen) {
    pruebas::Entorno e;
    e.sesion();
    const fs::path& raiz = e.ajustes().archivo;
    Tarea t(e.contexto, e.valores, e.seguimiento);
    EXPECT_EQ(t.carpetaHistorico(), raiz / "57-2026");
    EXPECT_EQ(t.carpetaArchivos({carpeta::kImages}), raiz / "57-2026" / "archivos" / "images");
    e.valores.anoActual = "2027";
    EXPECT_EQ(t.carpetaHistorico(), raiz / "57-2026");
    EXPECT_EQ(t.rutaRelativa(raiz / "57-2026" / "archivos" / "x.html"), "archivos/x.html");
}

TEST(CarpetaHistorico, FoldersAreCreatedFromTheOutsideIn) {
    pruebas::Entorno e;
    e.sesion();
    const fs::path& raiz = e.ajustes().archivo;
    fs::path destino = e.tarea.carpetaArchivos({carpeta::kImages, carpeta::kLabels});
    auto r = crearCarpetas(raiz, destino);
    EXPECT_TRUE(r.ok()) << r.error().motivo;
    EXPECT_TRUE(fs::is_directory(destino));
    EXPECT_TRUE(crearCarpetas(raiz, destino).ok());
    // The same from the run's historic, which knows its root.
    const fs::path fotos = e.tarea.carpetaArchivos({carpeta::kFotos});
    EXPECT_TRUE(e.tarea.historico().crearCarpetas(fotos).ok());
    EXPECT_TRUE(fs::is_directory(fotos));
}

TEST(CarpetaHistorico, AStepThatCannotBeAFolderIsNamed) {
    pruebas::Entorno e;
    e.sesion();
    const fs::path& raiz = e.ajustes().archivo;
    pruebas::escribir(e.historico(), "un archivo donde iria la carpeta");
    auto r = crearCarpetas(raiz, e.tarea.carpetaArchivos({carpeta::kImages}));
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().que, e.historico().string());
    EXPECT_FALSE(r.error().motivo.empty());
    EXPECT_EQ(pruebas::leer(e.historico()), "un archivo donde iria la carpeta");
}

}  // namespace
}  // namespace orvendal
