/*
 * Runs the three room download steps against the test service and compares what they ask for, what
 * they store and what they show. An open session comes first, then a list of rooms and the answers
 * the service will give; each step takes the module from the environment and that list. The
 * service's record gives the requests in order, the list's callback gives the progress messages,
 * and the pages are read back from the session's folder.
 */
#include "download/EtapasSalones.h"

#include <gtest/gtest.h>

#include "service/tcSalones.h"
#include "support/Entorno.h"

namespace orvendal {
namespace {

using pruebas::Entorno;

// GoogleTest builds a new fixture for each test, so no answer, request or message carries over.
struct Salones : ::testing::Test {
    Salones() {
        e.sesion();
        // Each room ends at the byte AE, with its id before the comma and its name after. The line
        // break ahead of an id is dropped: the first record gives id 12 and name 5A.
        salones.cargar("\r\n12,5A\xAE\r\n7,5B\xAE");
        salones.nuevaDescarga = [this](const std::string& t) { eventos.push_back(t); };
        e.servicio.fallar("/querys/quorvexo/alumnos.php", {.cuerpo = "<html>salon</html>"});
        // One pattern answers both consolidated steps, whose routes differ only after the year.
        e.servicio.fallar("/notas/*", {.estado = 200, .cuerpo = "<html>consolidado</html>"});
    }
    Entorno e;
    tcSalones salones;
    std::vector<std::string> eventos;
};

TEST_F(Salones, PagesAreRequestedInOrderAndStoredUnderTheirIds) {
    downSalones(*e.modulo, salones);
    EXPECT_EQ(eventos,
              (std::vector<std::string>{"Descargando Salon (12): 5A - 1 de 2", "Descargando Salon (7): 5B - 2 de 2"}));
    EXPECT_EQ(e.peticiones(), (std::vector<std::string>{
                                  "/querys/quorvexo/alumnos.php?azar=N&idcolegio=57&tipo=html&salon=12",
                                  "/querys/quorvexo/alumnos.php?azar=N&idcolegio=57&tipo=html&salon=7",
                              }));
    EXPECT_TRUE(fs::exists(e.historico() / "archivos" / "salones" / "7.html"));
    EXPECT_EQ(e.ventana.estadoTS.texto, "Descargando Salones");
    EXPECT_EQ(e.ventana.barra1.maximo(), 2);
    EXPECT_EQ(e.ventana.barra1.valor(), 2);
    EXPECT_EQ(e.ventana.barra2.valor(), 1);
}

TEST_F(Salones, ReferencesBecomeRelativeAndLabelsLoseTheNoteColonOnlyInGrades) {
    const std::string o = e.servicio.origen();
    const std::string pagina = "<img src=\"" + o + "/IMAGES/Colegios/57/logo.png\"><img src=\"" + o +
                               "/imgTXT.php?txt=NOTA:\"><img src=\"" + o + "/imgTXT.php?txt=Total%20Fallas\">";
    // These answers take the place of the ones the fixture registered for the same routes.
    e.servicio.fallar("/querys/quorvexo/alumnos.php", {.cuerpo = pagina});
    e.servicio.fallar("/notas/*", {.estado = 200, .cuerpo = pagina});
    downSalones(*e.modulo, salones);
    downConsolidadoN(*e.modulo, salones);
    downConsolidadoF(*e.modulo, salones);
    // The host goes from every reference and upper case in the path does not matter. The logo gets
    // backslashes, the labels get slashes, and a line break ends the stored page.
    const std::string notas =
        "<img src=\"..\\images\\logo.png\"><img src=\"../images/labels/NOTA\">"
        "<img src=\"../images/labels/Total%20Fallas\">\r\n";
    EXPECT_EQ(pruebas::leer(e.historico() / "archivos" / "salones" / "12.html"), notas);
    EXPECT_EQ(pruebas::leer(e.historico() / "archivos" / "consolidadoN" / "12.html"), notas);
    EXPECT_EQ(pruebas::leer(e.historico() / "archivos" / "consolidadoF" / "12.html"),
              "<img src=\"..\\images\\logo.png\"><img src=\"../images/labels/NOTA:\">"
              "<img src=\"../images/labels/Total%20Fallas\">\r\n");
}

TEST_F(Salones, ConsolidatedRoutesUseTheFixedSegmentAndPeriodFour) {
    // The year changes the folder, 57-2023, but not the route, which keeps 2010.
    e.modulo->anoActual = "2023";
    downConsolidadoN(*e.modulo, salones);
    downConsolidadoF(*e.modulo, salones);
    auto p = e.peticiones();
    // Two steps over two rooms make four requests, so p[3] is the last room of the second step.
    ASSERT_EQ(p.size(), 4u);
    EXPECT_EQ(p[0], "/notas/57/2010/consolidado/12/4/quorvexo/?azar=N&");
    EXPECT_EQ(p[3], "/notas/57/2010/consolidadof/7/4/quorvexo/?azar=N&");
    EXPECT_EQ(eventos[2], "Descargando Consolidado Fallas (12): 5A - 1 de 2");
    EXPECT_TRUE(fs::exists(e.modulo->ajustes().archivo / "57-2023" / "archivos" / "consolidadoF" / "7.html"));
}

TEST(SalonesVacios, CreateTheFolderAndRequestNothing) {
    Entorno e;
    e.sesion();
    tcSalones salones;
    // A maximum set beforehand shows whether the empty list changes it.
    e.ventana.barra1.fijarMaximo(30);
    downSalones(*e.modulo, salones);
    EXPECT_TRUE(fs::is_directory(e.historico() / "archivos" / "salones"));
    EXPECT_TRUE(e.servicio.registro().empty());
    EXPECT_EQ(e.ventana.barra1.maximo(), 30);  // a maximum of 0 is refused
    EXPECT_EQ(e.ventana.barra2.valor(), 1);
}

TEST(SalonesConIdHostil, StayInsideTheirFolder) {
    Entorno e;
    e.sesion();
    tcSalones salones;
    // Slashes and ".." are taken out of an id before it names a file, so "/etc/y" becomes "etcy".
    salones.cargar("../../../fuera,x\xAE/etc/y,z\xAE");
    e.servicio.fallar("/querys/quorvexo/alumnos.php", {.cuerpo = "<html>salon</html>"});
    downSalones(*e.modulo, salones);
    EXPECT_TRUE(fs::exists(e.historico() / "archivos" / "salones" / "fuera.html"));
    EXPECT_TRUE(fs::exists(e.historico() / "archivos" / "salones" / "etcy.html"));
    EXPECT_FALSE(fs::exists(e.temporal.ruta() / "fuera.html"));
    // Three folders up from archivos/salones is where the first id would lead if it were used as
    // it came.
    EXPECT_FALSE(fs::exists(e.modulo->ajustes().archivo / "fuera.html"));
}

}  // namespace
}  // namespace orvendal
