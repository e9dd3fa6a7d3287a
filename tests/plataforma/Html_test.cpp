/*
 * Checks what is drawn from a page's HTML: its references, its links with the text around them,
 * and its first heading. The samples are parsed from strings and include broken markup and
 * windows-1252 bytes, and the results are compared in UTF-8.
 */
#include "plataforma/Html.h"

#include <gtest/gtest.h>

namespace orvendal {
namespace {

TEST(Html, ReferencesOfEveryKindAsWrittenInDocumentOrder) {
    struct Caso {
        const char* nombre;
        std::string pagina;
        std::vector<std::string> referencias;
    };
    // References are kept as written: the backslash in `a\b.png` and the `#k` stay, and only the
    // spaces around a `url()` are dropped. The encoding does change: the byte D1, Ñ in
    // windows-1252, comes out as C3 91 in UTF-8.
    const Caso casos[] = {
        {"atributos",
         "<html><body background='f.gif'><img SRC=\"a\\b.png\"><a href=\"x.html#k\">x</a>"
         "<script src='s.js'></script><link rel=stylesheet HREF=c.css></body></html>",
         {"f.gif", "a\\b.png", "x.html#k", "s.js", "c.css"}},
        {"estilos",
         "<div style=\"background: url( 'u 1.png' ) no-repeat; x: URL(u2.png)\"></div>"
         "<style>@import \"i.css\"; .a { background-image: url(\"u3.png\") }</style>",
         {"u 1.png", "u2.png", "i.css", "u3.png"}},
        {"html roto",
         "<table><tr><td><img src=uno.png><td><a href='dos.html'>dos</table><p><img src=\"tres.png\"",
         {"uno.png", "dos.html", "tres.png"}},
        {"windows-1252", "<img src=\"labels/ESPA\xD1OL\">", {"labels/ESPA\xC3\x91OL"}},
        {"sin referencias", "solo texto", {}},
    };
    for (const Caso& c : casos) {
        auto doc = html::Documento::leer(c.pagina);
        ASSERT_TRUE(doc.ok()) << c.nombre;
        EXPECT_EQ(doc->referencias(), c.referencias) << c.nombre;
    }
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
}
#pragma GCC diagnostic pop

TEST(Html, LinksKnowTheirRowsFirstCellWithoutLinksAndPagesTheirFirstHeading) {
    // The literals are split after `\xED` and `\xF1` because a hex escape takes every hex digit
    // that follows, and the next letter, `a`, is one.
    auto doc = html::Documento::leer(
        "<h1>  Salon\r\n  Primero&nbsp;A </h1><h2>otro</h2><table>"
        "<tr><td>Ana Mar\xED"
        "a  Pe\xF1"
        "a</td><td><a href=\"../infoFinal/1001.html\">Informe</a></td></tr>"
        "<tr><td><a href=\"../certificados/1002.html\">Luis</a></td><td>Luis G\xF3mez</td></tr></table>"
        "<a href=\"fuera.html\">suelto</a>");
    ASSERT_TRUE(doc.ok());
    // Line breaks, runs of spaces and the `&nbsp;` each become one space, and the ends are
    // trimmed.
    EXPECT_EQ(doc->primerTitulo(), "Salon Primero A");
    auto enlaces = doc->enlaces();
    ASSERT_EQ(enlaces.size(), 3u);
    EXPECT_EQ(enlaces[0].destino, "../infoFinal/1001.html");
    EXPECT_EQ(enlaces[0].texto, "Informe");
    EXPECT_EQ(enlaces[0].celdaSinEnlaces, "Ana Mar\u00eda Pe\u00f1a");
    // This link is in the row's first cell, so the name comes from the second, the first cell
    // without links.
    EXPECT_EQ(enlaces[1].celdaSinEnlaces, "Luis G\u00f3mez");
    // A link outside any table row has no such cell, which gives an empty text, not an error.
    EXPECT_EQ(enlaces[2].celdaSinEnlaces, "");
}

TEST(Html, DeepNestingIsWalkedWithoutRecursion) {
    std::string pagina;
    // With 100000 open elements, a walk that called itself for each level could run out of stack.
    // The test passes by coming back at all.
    for (int i = 0; i < 100000; ++i) pagina += "<div>";
    pagina += "<img src=\"hondo.png\">";
    auto doc = html::Documento::leer(pagina);
    ASSERT_TRUE(doc.ok());
    // The parser may cut the nesting where it chooses; whatever it keeps is walked.
    (void)doc->referencias();
    (void)doc->enlaces();
}

}  // namespace
}  // namespace orvendal
