#include "descarga/Localizacion.h"

#include <gtest/gtest.h>

#include "apoyo/Entorno.h"
#include "plataforma/Archivos.h"
#include "servicio/ClienteServicio.h"

namespace orvendal {
namespace {

using pruebas::Entorno;

Respuesta respuesta(std::string texto, std::optional<Fallo> fallo = {}, std::string direccion = {}) {
    Respuesta r;
    r.texto = std::move(texto);
    r.fallo = std::move(fallo);
    r.direccion = std::move(direccion);
    return r;
}

TEST(Bloques, HaveTheirExactLengthsAndBlanks) {
    EXPECT_EQ(kScriptsPaginaCompleto.size(), 482u);
    EXPECT_EQ(kScriptsPaginaCorto.size(), 307u);
    EXPECT_NE(kScriptsPaginaCompleto.find("$('#cfgTELEFONO').html(telefono); $('#cfgSECRETARIA')"), std::string::npos);
    EXPECT_NE(kScriptsPaginaCompleto.find("html(rector); });</script>"), std::string::npos);
    EXPECT_TRUE(kScriptsPaginaCompleto.starts_with("<script language='javascript' src='../../archivos/jscript/"));
    EXPECT_NE(kScriptsPaginaCorto.find("function() {    $('#cfgMICOLEGIO').html(micolegio); $('#cfgSLOGAN')"),
              std::string::npos);
    EXPECT_NE(kScriptsPaginaCorto.find("html(slogan);$('#cfgCDANE').html(cdane);$('#cfgDIRECCION')"),
              std::string::npos);
    EXPECT_TRUE(kScriptsPaginaCorto.ends_with("html(telefono); });</script>"));
}

TEST(Localizar, GeneralModeReplacesEveryOccurrenceInAnyCase) {
    const std::vector<Reemplazo> pares = {{"http://S/images/colegios/5/", "..\\images\\"}};
    EXPECT_EQ(localizar("<img src=\"HTTP://s/Images/COLEGIOS/5/logo.png\">http://s/images/colegios/5/"
                        "http://s/images/colegios/5/x",
                        pares, BloqueScripts::ninguno),
              "<img src=\"..\\images\\logo.png\">..\\images\\..\\images\\x");
    EXPECT_EQ(localizar("Folio: \xAE"
                        "FOLIO\xAE y folio: \xAE"
                        "folio\xAE",
                        {{"Folio: \xAE"
                          "folio\xAE",
                          "Folio: _______"}},
                        BloqueScripts::ninguno),
              "Folio: _______ y Folio: _______");
    EXPECT_EQ(localizar("ESPA\xD1OL espa\xF1ol", {{"espa\xF1ol", "X"}}, BloqueScripts::ninguno), "X X");
}

TEST(Localizar, ExactModeReplacesTheFirstOccurrenceOnly) {
    const std::vector<Reemplazo> pares = {
        {"http://s/images/promovido.png", "..\\images\\promovido.png", Coincidencia::primeraExacta}};
    EXPECT_EQ(
        localizar("a http://s/images/PROMOVIDO.png b http://s/images/promovido.png c http://s/images/promovido.png",
                  pares, BloqueScripts::ninguno),
        "a http://s/images/PROMOVIDO.png b ..\\images\\promovido.png c http://s/images/promovido.png");
}

TEST(Localizar, InsertedTextIsNotSearchedAgainByTheSamePairButIsByLaterOnes) {
    EXPECT_EQ(localizar("aXa", {{"a", "aa"}}, BloqueScripts::ninguno), "aaXaa");
    EXPECT_EQ(localizar("http://s/imgTXT.php?txt=NOTA:MAT http://s/imgTXT.php?txt=MAT",
                        {{"http://s/imgTXT.php?txt=NOTA:", "../images/labels/NOTA"},
                         {"http://s/imgTXT.php?txt=", "../images/labels/"}},
                        BloqueScripts::ninguno),
              "../images/labels/NOTAMAT ../images/labels/MAT");
    EXPECT_EQ(localizar("q", {{"q", "r"}, {"r", "s"}}, BloqueScripts::ninguno), "s");
}

TEST(LocalizarPagina, BlockGoesAfterTheLastCharacterAndTheFileIsReplaced) {
    using archivos::Escritura;
    Entorno e;
    fs::path ruta = e.temporal.ruta() / "p.html";
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(archivos::escribirTexto(localizar("<html></html>", {}, BloqueScripts::completo), ruta,
                                            Escritura::reemplazar)
                        .ok());
    EXPECT_EQ(pruebas::leer(ruta), "<html></html>" + std::string(kScriptsPaginaCompleto) + "\r\n");
    EXPECT_TRUE(archivos::escribirTexto(localizar("", {}, BloqueScripts::ninguno), ruta, Escritura::reemplazar).ok());
    EXPECT_EQ(pruebas::leer(ruta), "\r\n");
}

TEST(GuardarPagina, FailedOrEmptyFetchKeepsTheEarlierFile) {
    Entorno e;
    fs::path ruta = e.temporal.ruta() / "p.html";
    pruebas::escribir(ruta, "pagina buena");
    Respuesta fallida = respuesta("Error del servidor", Fallo{"http://s/x", "estado HTTP 500"}, "http://s/x");
    Respuesta vacia = respuesta("", {}, "http://s/y");
    Respuesta blancos = respuesta(" \r\n\t \r\n", {}, "http://s/z");
    EXPECT_FALSE(guardarPagina(e.tarea, fallida, {}, BloqueScripts::corto, ruta).ok());
    EXPECT_FALSE(guardarPagina(e.tarea, vacia, {}, BloqueScripts::corto, ruta).ok());
    EXPECT_FALSE(guardarPagina(e.tarea, blancos, {}, BloqueScripts::corto, ruta).ok());
    EXPECT_EQ(pruebas::leer(ruta), "pagina buena");
    const Recuento& c = e.tarea.recuento();
    ASSERT_EQ(c.fallos.size(), 3u);
    EXPECT_EQ(c.fallos[0].que, "http://s/x");
    EXPECT_EQ(c.fallos[0].motivo, "estado HTTP 500");
    EXPECT_EQ(c.fallos[1].que, "http://s/y");
    EXPECT_EQ(c.fallos[1].motivo, "respuesta vacía");
    EXPECT_EQ(c.fallos[2].que, "http://s/z");
    Respuesta buena = respuesta("nueva");
    EXPECT_TRUE(guardarPagina(e.tarea, buena, {}, BloqueScripts::ninguno, ruta).ok());
    EXPECT_EQ(pruebas::leer(ruta), "nueva\r\n");
    EXPECT_EQ(c.elementos, 4);
}

TEST(GuardarPagina, TheShortBlocksAndThePairsApply) {
    Entorno e;
    fs::path ruta = e.temporal.ruta() / "p.html";
    Respuesta r = respuesta("<img src='http://s/images/colegios/57/logo.png'>");
    const std::vector<Reemplazo> pares = {{"http://s/images/colegios/57/", "../images/"}};
    ASSERT_TRUE(guardarPagina(e.tarea, r, pares, BloqueScripts::corto, ruta).ok());
    EXPECT_EQ(pruebas::leer(ruta), "<img src='../images/logo.png'>" + std::string(kScriptsPaginaCorto) + "\r\n");
    // One folder deeper: configuracion.txt is one more step up.
    std::string corto(kScriptsPaginaCorto);
    const std::string arriba = "src='../../configuracion.txt'";
    ASSERT_NE(corto.find(arriba), std::string::npos);
    std::string profundo = corto;
    profundo.replace(profundo.find(arriba), arriba.size(), "src='../../../configuracion.txt'");
    ASSERT_TRUE(guardarPagina(e.tarea, r, pares, BloqueScripts::cortoPeriodo, ruta).ok());
    EXPECT_EQ(pruebas::leer(ruta), "<img src='../images/logo.png'>" + profundo + "\r\n");
}

}  // namespace
}  // namespace orvendal
