/*
 * Runs the download of the shared files against a test service and checks what lands on disk, what
 * the progress tracker was told and the tally. Each download test builds its own Entorno and opens
 * the session before the call. Faults and earlier files are also set up first, since the single
 * call to descargarArchivosComunes does all the work. The escaping of values is tested on its own,
 * without a service.
 */
#include "descarga/ArchivosComunes.h"

#include <gtest/gtest.h>

#include "apoyo/Entorno.h"

namespace orvendal {
namespace {

using pruebas::Entorno;

TEST(DescargarArchivosComunes, WritesScriptsConfigurationAndImages) {
    Entorno e;
    e.sesion();
    fs::path archivos = e.historico() / "archivos";
    fs::create_directories(archivos);
    descargarArchivosComunes(e.tarea, archivos);
    // The configuration goes beside the archivos folder, not inside it. Accented letters arrive as
    // HTML entities, the quotes within the slogan are escaped, and a blank line ends the file.
    EXPECT_EQ(pruebas::leer(e.historico() / "configuracion.txt"),
              "var rector = \"Marta Luc&iacute;a Rojas\";\r\n"
              "var secretaria = \"Carlos P&eacute;rez\";\r\n"
              "var slogan = \"Aprender \\\"con alegr&iacute;a\\\"\";\r\n"
              "var micolegio = \"Colegio San Jos&eacute;\";\r\n"
              "var direccion = \"Calle 10 # 4-56, Bogot&aacute;\";\r\n"
              "var telefono = \"6012345\";\r\n"
              "var cdane = \"111001000123\";\r\n"
              "\r\n");
    EXPECT_TRUE(pruebas::leer(archivos / "jscript" / "jquery.tools.min.js").ends_with(";\n\r\n"));
    EXPECT_TRUE(fs::exists(archivos / "jscript" / "jquery.tablesorter.min.js"));
    // is_empty throws on a missing path, so this also requires that the folder was created.
    EXPECT_TRUE(fs::is_empty(archivos / "config"));
    for (const char* imagen : {"logo.png", "default-avatar.png", "bg.gif", "asc.gif", "desc.gif", "promovido.png",
                               "reprobado.png", "rector.png"})
        EXPECT_GT(fs::file_size(archivos / "images" / imagen), 8u) << imagen;
    // One stage of two items in three parts, each with its caption.
    using Etapa = pruebas::SeguimientoGrabado::Etapa;
    EXPECT_EQ(e.seguimiento.etapas, (std::vector<Etapa>{{1, "Descargando Scripts", 2}}));
    EXPECT_EQ(e.seguimiento.rotulo, "Descargando Logotipos");
    EXPECT_TRUE(e.tarea.recuento().fallos.empty());
    // Two scripts, one configuration and eight images: 2 + 1 + 8 = 11. The seven values count
    // together as one item.
    EXPECT_EQ(e.tarea.recuento().elementos, 11);
    // Values shorter than 8 characters are asked for four times.
    int telefono = 0;
    // Each match adds 1. The sample number, 6012345, has seven characters, so it falls under the
    // limit.
    for (const auto& p : e.peticiones()) telefono += p.find("campo=TELEFONO&acutes=SI") != std::string::npos;
    EXPECT_EQ(telefono, 4);
}

TEST(DescargarArchivosComunes, EscapesValuesForTheirScriptString) {
    // The apostrophe stays as it is because the values are written between double quotes.
    EXPECT_EQ(escaparJs("a\\b\"c'd"), "a\\\\b\\\"c'd");
}

TEST(DescargarArchivosComunes, AFailedValueOrImageKeepsTheEarlierFile) {
    Entorno e;
    e.sesion();
    fs::path archivos = e.historico() / "archivos";
    pruebas::escribir(e.historico() / "configuracion.txt", "la configuracion de antes");
    pruebas::escribir(archivos / "images" / "rector.png", "la firma de antes");
    pruebas::escribir(archivos / "jscript" / "jquery.tools.min.js", "el script de antes");
    pruebas::escribir(archivos / "jscript" / "jquery.tablesorter.min.js", "el otro script de antes");
    e.servicio.fallar("/images/colegios/57/rector.png", {.estado = 404});
    e.servicio.fallar("/querys/quorvexo/tomarValor.php", {.estado = 503, .vacio = true});
    // A 200 whose body is only blanks counts as a failure too, so the status alone does not
    // decide.
    e.servicio.fallar("/jscript/jquery.tools.min.js", {.estado = 200, .cuerpo = " \r\n\t\r\n          "});
    e.servicio.fallar("/jscript/jquery.tablesorter.min.js", {.estado = 500, .cuerpo = "Error interno, intente luego"});
    descargarArchivosComunes(e.tarea, archivos);
    EXPECT_EQ(pruebas::leer(e.historico() / "configuracion.txt"), "la configuracion de antes");
    EXPECT_EQ(pruebas::leer(archivos / "images" / "rector.png"), "la firma de antes");
    EXPECT_EQ(pruebas::leer(archivos / "jscript" / "jquery.tools.min.js"), "el script de antes");
    EXPECT_EQ(pruebas::leer(archivos / "jscript" / "jquery.tablesorter.min.js"), "el otro script de antes");
    EXPECT_TRUE(fs::exists(archivos / "images" / "logo.png"));
    // One image, two scripts and the configuration, which fails once however many of its values
    // do.
    EXPECT_EQ(e.tarea.recuento().fallos.size(), 4u);
}

TEST(DescargarArchivosComunes, EmptyValuesAreWrittenAsEmptyStrings) {
    prueba::Escuela escuela = prueba::escuelaMuestra();
    // The reference changes the school's own values, and must do so before Entorno is built from
    // it.
    for (auto& [campo, valor] : escuela.valores) valor = "";
    Entorno e(escuela);
    e.sesion();
    descargarArchivosComunes(e.tarea, e.historico() / "archivos");
    std::string configuracion = pruebas::leer(e.historico() / "configuracion.txt");
    // An empty answer is a valid value, unlike the 503 above: the line is still written, with
    // nothing between its quotes.
    EXPECT_TRUE(configuracion.starts_with("var rector = \"\";\r\nvar secretaria = \"\";\r\n"));
}

}  // namespace
}  // namespace orvendal
