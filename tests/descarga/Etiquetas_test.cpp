#include "descarga/Etiquetas.h"

#include <gtest/gtest.h>

#include "apoyo/Entorno.h"
#include "servicio/Materias.h"

namespace orvendal {
namespace {

using pruebas::Entorno;

fs::path labels(const Entorno& e) { return e.historico() / "archivos" / "images" / "labels"; }

TEST(DescargarEtiquetas, SubjectsAreaOnceAndTheFixedLabels) {
    Entorno e;
    e.sesion();
    Materias materias;
    materias.cargar(
        "1,CIENCIAS-NATURALES,CIENCIAS-NATURALES\xAE"
        "2,FISICA,ciencias-naturales\xAE"
        "3,NOTA: FINAL,Total Fallas\xAE"
        "4,ETICA,FORMACION\xAE");
    descargarEtiquetas(e.tarea, materias);
    EXPECT_EQ(e.peticiones(), (std::vector<std::string>{
                                  "/imgTXT.php?txt=CIENCIAS%20NATURALES",
                                  "/imgTXT.php?txt=FISICA",
                                  "/imgTXT.php?txt=NOTA:%20FINAL",
                                  "/imgTXT.php?txt=ETICA",
                                  "/imgTXT.php?txt=CIENCIAS%20NATURALES",
                                  "/imgTXT.php?txt=Total%20Fallas",
                                  "/imgTXT.php?txt=FORMACION",
                                  "/imgTXT.php?txt=Nro%20Perdidas",
                                  "/imgTXT.php?txt=Promedio",
                                  "/imgTXT.php?txt=Puesto",
                              }));
    for (const char* f : {"CIENCIAS NATURALES", "FISICA", "NOTA FINAL", "Total Fallas", "FORMACION", "Nro Perdidas",
                          "Promedio", "Puesto"})
        EXPECT_TRUE(fs::exists(labels(e) / f)) << f;
    // One bar for the subjects, the areas and the fixed labels; an item each for the subjects and the areas.
    ASSERT_EQ(e.seguimiento.etapas.size(), 1u);
    EXPECT_EQ(e.seguimiento.etapas[0].elementos, 16);
    EXPECT_EQ(e.seguimiento.elementos.size(), 7u);
    EXPECT_EQ(e.seguimiento.elementos[3], "Label: ETICA - 4 de 4");
    EXPECT_EQ(e.seguimiento.elementos.back(), "Label: FORMACION - 3 de 3");
    EXPECT_EQ(e.seguimiento.hechos, 7);
}

TEST(DescargarEtiquetas, NoSubjectsStillFetchTotalFallasAndTheFixedLabels) {
    Entorno e;
    e.sesion();
    Materias materias;
    descargarEtiquetas(e.tarea, materias);
    using Etapa = pruebas::SeguimientoGrabado::Etapa;
    EXPECT_EQ(e.seguimiento.etapas, (std::vector<Etapa>{{10, "Descargando Labels de Materias", 12}}));
    EXPECT_EQ(e.peticiones().size(), 4u);
    EXPECT_EQ(e.seguimiento.elementos, std::vector<std::string>{"Label: Total Fallas - 1 de 1"});
    EXPECT_EQ(e.seguimiento.rotulo, "Descargando Labels de Materias");
}

TEST(DescargarEtiquetas, FailedLabelKeepsTheEarlierImageAndIsCounted) {
    Entorno e;
    e.sesion();
    pruebas::escribir(labels(e) / "Promedio", "imagen de antes");
    e.servicio.fallar("/imgTXT.php", {.estado = 500});
    Materias materias;
    descargarEtiquetas(e.tarea, materias);
    EXPECT_EQ(pruebas::leer(labels(e) / "Promedio"), "imagen de antes");
    EXPECT_EQ(e.tarea.recuento().fallos.size(), 4u);
}

}  // namespace
}  // namespace orvendal
