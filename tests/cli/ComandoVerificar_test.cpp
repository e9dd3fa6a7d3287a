// verificar, exportar and descargar --solo-faltantes through orvendal-cli.
#include <gtest/gtest.h>

#include "apoyo/Entorno.h"
#include "apoyo/Proceso.h"

namespace orvendal {
namespace {

using pruebas::Entorno;

pruebas::Ejecucion cli(const Entorno& e, const std::vector<std::string>& resto) {
    return pruebas::ejecutar(pruebas::comandoCli(e, e.ajustes().archivo, resto), {pruebas::claveEnEntorno()});
}

// Takes each line without its newline. Text after the last newline is left out, so "a\nb" gives
// only "a".
std::vector<std::string> lineas(const std::string& texto) {
    std::vector<std::string> l;
    std::size_t desde = 0;
    for (auto salto = texto.find('\n'); salto != std::string::npos; salto = texto.find('\n', desde)) {
        l.push_back(texto.substr(desde, salto - desde));
        desde = salto + 1;
    }
    return l;
}

TEST(ComandoVerificar, TellsEachHistoricsStateAndListsWhatIsWrongByKind) {
    Entorno e;
    ASSERT_EQ(cli(e, {"descargar", "--usuario", "admin"}).estado, 0);
    const fs::path h = e.historico();
    auto bien = cli(e, {"verificar"});
    EXPECT_EQ(bien.estado, 0) << bien.salida << bien.errores;
    const auto l = lineas(bien.salida);
    // Must be an ASSERT: the checks below index into the lines and would read past the end of a
    // shorter list.
    ASSERT_EQ(l.size(), 3u) << bien.salida;
    EXPECT_EQ(l[0], h.string() + ": completo");
    EXPECT_EQ(
        l[2],
        "  30 referencias al servicio en las p\u00e1ginas de informaci\u00f3n de alumnos, que las guardan as\u00ed "
        "(no son fallos)");

    // Three kinds of damage, one for each file: removed, emptied, and replaced by other content.
    fs::remove(h / "archivos/fotos/1001-alumno.jpg");
    fs::resize_file(h / "archivos/salones/102.html", 0);
    pruebas::escribir(h / "archivos/images/logo.png", "otro");
    auto mal = cli(e, {"verificar", "57-2026"});
    EXPECT_EQ(mal.estado, 1);
    // The headline counts as missing the removed photo and the emptied page, hence 2. The same
    // files appear again below, where the disk is compared with what was downloaded: the photo has
    // disappeared, and both the page and the logo are modified, although only the page is counted
    // as missing.
    const std::string esperado = h.string() +
                                 ": faltan 2, modificado\n"
                                 "  faltan (1):\n"
                                 "    archivos/fotos/1001-alumno.jpg (en archivos/matriculas/1001.html)\n"
                                 "  vac\u00edos (1):\n"
                                 "    archivos/salones/102.html (en index.html)\n"
                                 "  desaparecidos desde la descarga (1):\n"
                                 "    archivos/fotos/1001-alumno.jpg\n"
                                 "  modificados desde la descarga (2):\n"
                                 "    archivos/images/logo.png\n"
                                 "    archivos/salones/102.html\n";
    // The first line is cut off here and checked apart below, so the output may have other lines
    // between the headline and the lists.
    EXPECT_NE(mal.salida.find(esperado.substr(esperado.find('\n') + 1)), std::string::npos) << mal.salida;
    EXPECT_TRUE(mal.salida.starts_with(h.string() + ": faltan 2, modificado\n")) << mal.salida;

    // Asking for a historic that is not there is an error, not an empty report.
    auto ninguno = cli(e, {"verificar", "57-1999"});
    EXPECT_EQ(ninguno.estado, 1);
    EXPECT_EQ(ninguno.errores, "No existe el hist\u00f3rico " + (e.ajustes().archivo / "57-1999").string() + "\n");
}

TEST(ComandoVerificar, AnExportedZipIsCheckedWhereverItIs) {
    Entorno e;
    ASSERT_EQ(cli(e, {"descargar", "--usuario", "admin"}).estado, 0);
    const fs::path zip = e.temporal.ruta() / "memoria" / "57-2026.zip";
    // The folder for the copy is made beforehand, outside the archive.
    fs::create_directories(zip.parent_path());
    auto exportado = cli(e, {"exportar", "57-2026", zip.string()});
    EXPECT_EQ(exportado.estado, 0) << exportado.errores;
    EXPECT_EQ(exportado.salida, zip.string() + ": 181 archivos\n");
    // The historic goes away; its copy still tells it is whole.
    fs::remove_all(e.historico());
    auto copia = cli(e, {"verificar", zip.string()});
    EXPECT_EQ(copia.estado, 0) << copia.salida;
    EXPECT_TRUE(copia.salida.starts_with(zip.string() + ": completo\n")) << copia.salida;

    // The source no longer exists, so the export fails; it must do so without first removing or
    // emptying the file already at the destination.
    auto sinHistorico = cli(e, {"exportar", "57-2026", zip.string()});
    EXPECT_EQ(sinHistorico.estado, 1);
    EXPECT_TRUE(fs::exists(zip));  // the earlier copy stays
}

TEST(ComandoVerificar, AfterARunWithFailuresTheRepairMakesTheHistoricComplete) {
    Entorno e;
    // One document and one image fail, so that the repair has to deal with both kinds.
    e.servicio.fallar("/salones/57/2010/infoFinal/1003/quorvexo/", {.estado = 500});
    e.servicio.fallar("/images/colegios/57/rector.png", {.estado = 404});
    auto primera = cli(e, {"descargar", "--usuario", "admin"});
    EXPECT_EQ(primera.estado, 1);
    auto incompleto = cli(e, {"verificar"});
    EXPECT_EQ(incompleto.estado, 1);
    // A run with failures leaves a record of them: verificar tells them apart under their own
    // heading, besides counting them as missing.
    EXPECT_NE(incompleto.salida.find(": faltan 2\n"), std::string::npos) << incompleto.salida;
    EXPECT_NE(incompleto.salida.find("  fallaron en la \u00faltima descarga (2):\n"), std::string::npos)
        << incompleto.salida;

    // The service answers properly again, and its record is emptied so that the count below covers
    // only the repair.
    e.servicio.limpiarFallas();
    e.servicio.limpiarRegistro();
    auto reparacion = cli(e, {"descargar", "--usuario", "admin", "--solo-faltantes"});
    EXPECT_EQ(reparacion.estado, 0) << reparacion.errores;
    EXPECT_EQ(reparacion.salida, "Listo Historico\nSe repararon 2 de 2 elementos\n" + e.historico().string() + "\n");
    EXPECT_EQ(cli(e, {"verificar"}).estado, 0);
    // Counts only the requests for documents and images. The login and the lists have to be asked
    // for again, and they go to other paths.
    int documentos = 0;
    for (const auto& p : e.servicio.registro())
        if (p.objetivo.starts_with("/salones/") || p.objetivo.starts_with("/images/")) ++documentos;
    // As many as had failed: the repair does not download again what was already there.
    EXPECT_EQ(documentos, 2);
}

}  // namespace
}  // namespace orvendal
