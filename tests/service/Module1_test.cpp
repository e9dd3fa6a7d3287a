/*
 * Exercises line-break stripping, file downloads and text writing in a module, against a test
 * service and a temporary folder. The tests that touch files build an Entorno of their own, so
 * canned replies, files and the failure tally start fresh. A reply is set with fallar before the
 * download that meets it, and the outcome is read from the return value, the bytes on disk and the
 * module's cuenta.
 */
#include "service/Module1.h"

#include <gtest/gtest.h>

#include "support/Entorno.h"

namespace orvendal {
namespace {

using pruebas::Entorno;

TEST(QuitarSaltos, RemovesEveryCarriageReturnAndLineFeed) {
    EXPECT_EQ(quitarSaltos("a\r\nb\rc\nd \t"), "abcd \t");
    EXPECT_EQ(quitarSaltos(std::to_string(42)), "42");
}

TEST(DescargarArchivo, JudgesByMoreThanEightBytes) {
    Entorno e;
    fs::create_directories(e.temporal.ruta() / "d");
    e.servicio.fallar("/ocho", {.estado = 200, .cuerpo = "12345678"});
    e.servicio.fallar("/nueve", {.estado = 200, .cuerpo = "123456789"});
    // The limit is exclusive: 8 bytes give false even though the body was stored in full, as the
    // read below shows, and 9 bytes give true.
    EXPECT_FALSE(e.modulo->descargarArchivo(e.servicio.origen() + "/ocho", e.temporal.ruta() / "d" / "8"));
    EXPECT_TRUE(e.modulo->descargarArchivo(e.servicio.origen() + "/nueve", e.temporal.ruta() / "d" / "9"));
    EXPECT_EQ(pruebas::leer(e.temporal.ruta() / "d" / "8"), "12345678");
}

TEST(DescargarArchivo, TargetWithLineFeedIsCleaned) {
    Entorno e;
    fs::path carpeta = e.temporal.ruta() / "d";
    fs::create_directories(carpeta);
    EXPECT_TRUE(e.modulo->descargarArchivo(e.servicio.origen() + "/images/bg.gif", carpeta.string() + "/bg.gif\n"));
    EXPECT_TRUE(fs::exists(carpeta / "bg.gif"));
    EXPECT_FALSE(fs::exists(carpeta / "bg.gif\n"));
}

TEST(DescargarArchivo, FailedDownloadKeepsTheEarlierFileAndIsCounted) {
    Entorno e;
    fs::path destino = e.temporal.ruta() / "rector.png";
    pruebas::escribir(destino, "la firma de antes");
    e.servicio.fallar("/images/colegios/57/rector.png", {.estado = 404});
    std::string url = e.servicio.origen() + "/images/colegios/57/rector.png";
    EXPECT_TRUE(e.modulo->descargarArchivo(url, destino));  // the earlier file is still more than 8 bytes
    EXPECT_EQ(pruebas::leer(destino), "la firma de antes");
    // The return value speaks of the file on disk, so the failed transfer shows only in the tally:
    // one item, one failure.
    ASSERT_EQ(e.modulo->cuenta.fallos.size(), 1u);
    EXPECT_EQ(e.modulo->cuenta.fallos[0].que, url);
    EXPECT_EQ(e.modulo->cuenta.items, 1);
}

TEST(DescargarArchivo, PausesAfterEachDownloadWithoutEvents) {
    Entorno e;
    Ajustes a = e.modulo->ajustes();
    a.pausaMs = 500;
    Module1 m(a, e.transporte, e.ventana);
    std::vector<int> pausas;
    // The replaced hook notes the milliseconds instead of sleeping, which also tells one pause of
    // 500 from several shorter ones.
    m.pausa = [&](int ms) { pausas.push_back(ms); };
    fs::create_directories(a.archivo);
    m.descargarArchivo(e.servicio.origen() + "/images/bg.gif", a.archivo / "bg.gif");
    EXPECT_EQ(pausas, std::vector<int>{500});
    EXPECT_EQ(e.eventos, 1);
}

TEST(EscribirArchivo, ReplacesOrAppendsAndEndsWithCrLf) {
    Entorno e;
    fs::path ruta = e.temporal.ruta() / "a.html";
    EXPECT_TRUE(e.modulo->escribirArchivo("uno", ruta, true));
    // The last argument chooses between replacing (true) and appending (false): "dos" lands after
    // "uno", while the later call with true leaves nothing but its own text.
    EXPECT_TRUE(e.modulo->escribirArchivo("dos", ruta, false));
    EXPECT_EQ(pruebas::leer(ruta), "uno\r\ndos\r\n");
    EXPECT_TRUE(e.modulo->escribirArchivo("tres \xAE", ruta, true));
    EXPECT_EQ(pruebas::leer(ruta), "tres \xAE\r\n");
}

TEST(EscribirArchivo, MissingFolderCreatesNothing) {
    Entorno e;
    EXPECT_FALSE(e.modulo->escribirArchivo("x", e.temporal.ruta() / "no" / "a.html", true));
    EXPECT_FALSE(fs::exists(e.temporal.ruta() / "no"));
}

}  // namespace
}  // namespace orvendal
