/*
 * Checks the rewriting of a page by pairs of search text and replacement, the script block added
 * at its end, and the storing of the result. localizar works on strings alone, localizarPagina
 * also writes the file, and guardarPagina first turns away a failed or empty reply. Pairs run in
 * the order given, each over the text the earlier ones left, so their order is part of the result.
 */
#include "service/localizarPagina.h"

#include <gtest/gtest.h>

#include "service/frmCargador.h"
#include "support/Entorno.h"

namespace orvendal {
namespace {

using pruebas::Entorno;

TEST(Bloques, HaveTheirExactLengthsAndBlanks) {
    // The length catches a blank gained or lost anywhere in a block; the searches below pin the
    // places where the spacing is irregular, such as the four blanks after "function() {".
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
    // The last two matches touch, so the search has to go on exactly where the previous match
    // ended.
    EXPECT_EQ(localizar("<img src=\"HTTP://s/Images/COLEGIOS/5/logo.png\">http://s/images/colegios/5/"
                        "http://s/images/colegios/5/x",
                        pares, BloqueScripts::ninguno),
              "<img src=\"..\\images\\logo.png\">..\\images\\..\\images\\x");
    // The literals are split after \xAE because a following "F" or "f" is a hexadecimal digit and
    // would be read as part of the escape. The adjacent pieces still form a single search text.
    EXPECT_EQ(localizar("Folio: \xAE"
                        "FOLIO\xAE y folio: \xAE"
                        "folio\xAE",
                        {{"Folio: \xAE"
                          "folio\xAE",
                          "Folio: _______"}},
                        BloqueScripts::ninguno),
              "Folio: _______ y Folio: _______");
    // Case is ignored beyond ASCII too: \xD1 and \xF1 are the capital and small ñ in Latin-1.
    EXPECT_EQ(localizar("ESPA\xD1OL espa\xF1ol", {{"espa\xF1ol", "X"}}, BloqueScripts::ninguno), "X X");
}

TEST(Localizar, ExactModeReplacesTheFirstOccurrenceOnly) {
    const std::vector<Reemplazo> pares = {
        {"http://s/images/promovido.png", "..\\images\\promovido.png", Modo::reemplazoExacto}};
    // Exact mode respects case, so the capitalised address is passed over; the first exact match
    // is replaced and the one after it stays.
    EXPECT_EQ(
        localizar("a http://s/images/PROMOVIDO.png b http://s/images/promovido.png c http://s/images/promovido.png",
                  pares, BloqueScripts::ninguno),
        "a http://s/images/PROMOVIDO.png b ..\\images\\promovido.png c http://s/images/promovido.png");
}

TEST(Localizar, InsertedTextIsNotSearchedAgainByTheSamePairButIsByLaterOnes) {
    // The search resumes after the inserted text. Looking at "aa" again would find "a" in it
    // without end.
    EXPECT_EQ(localizar("aXa", {{"a", "aa"}}, BloqueScripts::ninguno), "aaXaa");
    // The longer search text has to come first. The other way round, "txt=" would match in both
    // addresses and the first would become "../images/labels/NOTA:MAT".
    EXPECT_EQ(localizar("http://s/imgTXT.php?txt=NOTA:MAT http://s/imgTXT.php?txt=MAT",
                        {{"http://s/imgTXT.php?txt=NOTA:", "../images/labels/NOTA"},
                         {"http://s/imgTXT.php?txt=", "../images/labels/"}},
                        BloqueScripts::ninguno),
              "../images/labels/NOTAMAT ../images/labels/MAT");
    EXPECT_EQ(localizar("q", {{"q", "r"}, {"r", "s"}}, BloqueScripts::ninguno), "s");
}

TEST(LocalizarPagina, BlockGoesAfterTheLastCharacterAndTheFileIsReplaced) {
    Entorno e;
    fs::path ruta = e.temporal.ruta() / "p.html";
    // Writing the page twice shows that the file is replaced: the read below finds one copy of the
    // text and one block.
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(localizarPagina(*e.modulo, "<html></html>", {}, BloqueScripts::scriptsPaginaCompleto, ruta));
    EXPECT_EQ(pruebas::leer(ruta), "<html></html>" + std::string(kScriptsPaginaCompleto) + "\r\n");
    // An empty page is written here as a bare CR LF; refusing empty text is left to guardarPagina.
    EXPECT_TRUE(localizarPagina(*e.modulo, "", {}, BloqueScripts::ninguno, ruta));
    EXPECT_EQ(pruebas::leer(ruta), "\r\n");
}

TEST(GuardarPagina, FailedOrEmptyFetchKeepsTheEarlierFile) {
    Entorno e;
    fs::path ruta = e.temporal.ruta() / "p.html";
    pruebas::escribir(ruta, "pagina buena");
    // The two replies are refused for different reasons: this one has text but is marked as
    // failed, the next is not marked but has no text.
    Respuesta fallida{
        .texto = "Error del servidor", .fallo = true, .direccion = "http://s/x", .motivo = "estado HTTP 500"};
    Respuesta vacia{.texto = "", .direccion = "http://s/y"};
    EXPECT_FALSE(guardarPagina(*e.modulo, fallida, {}, BloqueScripts::scriptsPaginaCorto, ruta));
    EXPECT_FALSE(guardarPagina(*e.modulo, vacia, {}, BloqueScripts::scriptsPaginaCorto, ruta));
    EXPECT_EQ(pruebas::leer(ruta), "pagina buena");
    ASSERT_EQ(e.modulo->cuenta.fallos.size(), 2u);
    EXPECT_EQ(e.modulo->cuenta.fallos[0].que, "http://s/x");
    Respuesta buena{.texto = "nueva"};
    EXPECT_TRUE(guardarPagina(*e.modulo, buena, {}, BloqueScripts::ninguno, ruta));
    EXPECT_EQ(pruebas::leer(ruta), "nueva\r\n");
    // Refused pages count as items as well: two refused and one stored.
    EXPECT_EQ(e.modulo->cuenta.items, 3);
}

}  // namespace
}  // namespace orvendal
