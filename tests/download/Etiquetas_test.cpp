/*
 * Checks the stage that downloads label images for subjects, areas and a few fixed texts. Each
 * test loads a subject list or leaves it empty, runs descargarEtiquetas, and looks at the
 * requests, the files in the labels folder and the progress shown.
 */
#include "download/Etiquetas.h"

#include <gtest/gtest.h>

#include "service/Materias.h"
#include "support/Entorno.h"

namespace orvendal {
namespace {

using pruebas::Entorno;

fs::path labels(const Entorno& e) { return e.historico() / "archivos" / "images" / "labels"; }

TEST(DescargarEtiquetas, SubjectsAreaOnceAndTheFixedLabels) {
    Entorno e;
    e.sesion();
    Materias materias;
    // Hyphens become blanks. The area of row 2 differs from that of row 1 only in capitals, so it
    // is requested once; as a subject the same text is requested separately. Total Fallas, named
    // here as an area, is not requested a second time.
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
    // The colon of NOTA: FINAL is sent in the request but left out of the file name.
    for (const char* f : {"CIENCIAS NATURALES", "FISICA", "NOTA FINAL", "Total Fallas", "FORMACION", "Nro Perdidas",
                          "Promedio", "Puesto"})
        EXPECT_TRUE(fs::exists(labels(e) / f)) << f;
    // The maximum is the number of subjects plus 12, here 4 + 12 = 16. The value ends at 3 because
    // the count starts again for the three areas.
    EXPECT_EQ(e.ventana.barraElementos.maximo(), 16);
    EXPECT_EQ(e.ventana.barraElementos.valor(), 3);
    EXPECT_EQ(e.ventana.textoElemento.texto, "Label: FORMACION - 3 de 3");
}

TEST(DescargarEtiquetas, NoSubjectsStillFetchTotalFallasAndTheFixedLabels) {
    Entorno e;
    e.sesion();
    Materias materias;
    descargarEtiquetas(e.tarea, materias);
    EXPECT_EQ(e.ventana.barraElementos.maximo(), 12);
    EXPECT_EQ(e.peticiones().size(), 4u);
    EXPECT_EQ(e.ventana.textoElemento.texto, "Label: Total Fallas - 1 de 1");
    EXPECT_EQ(e.ventana.textoEtapa.texto, "Descargando Labels de Materias");
}

TEST(DescargarEtiquetas, FailedLabelKeepsTheEarlierImageAndIsCounted) {
    Entorno e;
    e.sesion();
    pruebas::escribir(labels(e) / "Promedio", "imagen de antes");
    e.servicio.fallar("/imgTXT.php", {.estado = 500});
    Materias materias;
    descargarEtiquetas(e.tarea, materias);
    EXPECT_EQ(pruebas::leer(labels(e) / "Promedio"), "imagen de antes");
    // With no subjects there are four requests, Total Fallas and the three fixed labels, and each
    // one fails.
    EXPECT_EQ(e.tarea.recuento().fallos.size(), 4u);
}

}  // namespace
}  // namespace orvendal
