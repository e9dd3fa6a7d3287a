/*
 * Builds a historic by hand in a temporary folder, with pages but no record, and checks the
 * students that leerAlumnosHistorico draws from it. One is found through a classroom page and the
 * other through an information page alone, so a single call goes through both ways of getting a
 * name.
 */
#include "historico/LecturaAlumnos.h"

#include <gtest/gtest.h>

#include "apoyo/Entorno.h"

namespace orvendal {
namespace {

// A historic stored before records were kept: only its pages say who is who.
TEST(LecturaAlumnos, AHistoricWithoutRecordIsReadFromItsPages) {
    pruebas::DirectorioTemporal t;
    // The folder's name is read as well: the year expected below, 2019, is what follows the dash.
    const fs::path h = t.ruta() / "57-2019";
    pruebas::escribir(h / "index.html",
                      "<table><tr><td><a href=\"archivos/salones/101.html\">Primero \xDAnico</a></td>"
                      "<td><a href=\"archivos/consolidadoN/101.html\">Consolidado notas</a></td></tr></table>");
    // The pages hold one byte per accented letter while the names expected are UTF-8, so the text
    // has to be converted. The literal is broken after \xF1 because the a that follows would be
    // taken as another hex digit.
    pruebas::escribir(h / "archivos/salones/101.html",
                      "<h2>Primero</h2><table><tr><td>Jos\xE9 Pe\xF1"
                      "a</td><td><a href=\"../infoFinal/1001.html\">Informe final</a></td>"
                      "<td><a href=\"../certificados/1001.html\">Certificado</a></td></tr></table>");
    // No classroom links this one: its name comes from its information page.
    pruebas::escribir(h / "archivos/salones/102.html", "<h2>Segundo</h2><table></table>");
    for (const char* f :
         {"archivos/infoFinal/1001.html", "archivos/certificados/1001.html", "archivos/boletines/P2/1001.html",
          "archivos/fotos/1001-alumno.jpg", "archivos/consolidadoN/101.html", "archivos/images/logo.png"})
        pruebas::escribir(h / f, "x");
    pruebas::escribir(h / "archivos/infoAlumnos/2002.html",
                      "<html><body><h2>Luc\xED"
                      "a Ortiz</h2></body></html>");

    const AlumnosHistorico a = leerAlumnosHistorico(h);
    EXPECT_EQ(a.carpeta, "57-2019");
    EXPECT_EQ(a.anio, "2019");
    ASSERT_EQ(a.alumnos.size(), 2u);
    const AlumnoIndexado& jose = a.alumnos[0];
    EXPECT_EQ(jose.id, "1001");
    EXPECT_EQ(jose.nombre, "Jos\u00e9 Pe\u00f1a");
    // The classroom is named by the text of its link in the index, not by its own page's heading,
    // which says just Primero.
    EXPECT_EQ(jose.salon, "Primero \u00danico");
    // Sorted by path. The consolidated page and the logo are on disk too but belong to no student.
    EXPECT_EQ(jose.documentos,
              (std::vector<std::string>{"archivos/boletines/P2/1001.html", "archivos/certificados/1001.html",
                                        "archivos/fotos/1001-alumno.jpg", "archivos/infoFinal/1001.html"}));
    EXPECT_EQ(a.alumnos[1].id, "2002");
    EXPECT_EQ(a.alumnos[1].nombre, "Luc\u00eda Ortiz");
    EXPECT_EQ(a.alumnos[1].salon, "");
    EXPECT_EQ(a.alumnos[1].documentos, std::vector<std::string>{"archivos/infoAlumnos/2002.html"});
}

}  // namespace
}  // namespace orvendal
