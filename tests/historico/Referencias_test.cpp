/*
 * Checks how resolverReferencia turns a page's path, a reference written in it and the name of the
 * historic's folder into a kind of destination and a path from the historic's root. One table of
 * cases covers the kinds of reference, the other how the last name is spelt on each system. The
 * tests put no file on disk, so the answers cannot depend on the target being there.
 */
#include "historico/Referencias.h"

#include <gtest/gtest.h>

namespace orvendal {
namespace {

TEST(Referencias, EachReferenceLeadsWhereABrowserOnDiskWouldGo) {
    using T = Destino::Tipo;
    struct Caso {
        const char* pagina;
        const char* referencia;
        T tipo;
        const char* ruta;
    };
    // In the third case the page's folder is archivos/salones: ../ climbs to archivos,
    // infoFinal/1001.html is added and #arriba dropped. Backslashes count as separators, %20 is
    // decoded, a query such as ?v=2 goes, and blanks and line ends around the reference are
    // trimmed. A ruta is expected for archivo alone; the other kinds leave it empty.
    const Caso casos[] = {
        {"index.html", "archivos\\images\\logo.png", T::archivo, "archivos/images/logo.png"},
        {"index.html", "archivos/salones/101.html", T::archivo, "archivos/salones/101.html"},
        {"archivos/salones/101.html", "../infoFinal/1001.html#arriba", T::archivo, "archivos/infoFinal/1001.html"},
        {"archivos/consolidadoN/101.html", "../images/labels/CIENCIAS%20NATURALES", T::archivo,
         "archivos/images/labels/CIENCIAS NATURALES"},
        {"archivos/consolidadoN/101.html", "../images/labels/ESPA\xC3\x91OL?v=2", T::archivo,
         "archivos/images/labels/ESPA\xC3\x91OL"},
        {"archivos/infoFinal/1001.html", " ../../configuracion.txt\n", T::archivo, "configuracion.txt"},
        {"archivos/boletines/P1/1001.html", "../../../archivos\\images\\logo.png", T::archivo,
         "archivos/images/logo.png"},
        // Out to the archive root and back in by the historic's own name.
        {"archivos/observador/1001.html", "../../../57-2026/archivos\\images\\apersonal.png", T::archivo,
         "archivos/images/apersonal.png"},
        {"archivos/observador/1001.html", "../../../57-2025/archivos/images/logo.png", T::fuera, ""},
        {"index.html", "../../../../../etc/passwd", T::fuera, ""},
        {"index.html", "/etc/passwd", T::fuera, ""},
        {"index.html", "C:\\Orvendal\\57-2026\\index.html", T::fuera, ""},
        {"index.html", "file:///etc/passwd", T::fuera, ""},
        {"index.html", "http://servicio/images/logo.png", T::externa, ""},
        {"index.html", "HTTPS://servicio/x", T::externa, ""},
        {"index.html", "//servicio/x.png", T::externa, ""},
        {"index.html", "#arriba", T::ninguno, ""},
        {"index.html", "", T::ninguno, ""},
        {"index.html", "javascript:void(0)", T::ninguno, ""},
        {"index.html", "mailto:secretaria@colegio", T::ninguno, ""},
        {"index.html", "data:image/png;base64,AAAA", T::ninguno, ""},
        {"archivos/salones/101.html", "./", T::archivo, "archivos/salones"},
        {"archivos/salones/101.html", "../../", T::ninguno, ""},
    };
    for (const Caso& c : casos) {
        // The third argument lets a path that climbs out come back in: from archivos/observador,
        // ../../../ reaches the folder that holds the historics, where 57-2026 is this one and
        // 57-2025 another, hence fuera.
        const Destino d = resolverReferencia(c.pagina, c.referencia, "57-2026");
        EXPECT_EQ(d.tipo, c.tipo) << c.pagina << " -> " << c.referencia;
        EXPECT_EQ(d.ruta, c.ruta) << c.pagina << " -> " << c.referencia;
    }
}

// Windows opens a path's last name without its final dots and spaces; other systems as written.
TEST(Referencias, TheLastNameIsOpenedAsTheSystemOpensIt) {
    struct Caso {
        const char* referencia;
        const char* posix;
        const char* windows;
    };
    // SOCIALES%20. shows that decoding comes before trimming: it becomes "SOCIALES .", and on
    // Windows both the dot and the space are then lost. Dots inside a name stay, and .. is a step
    // up rather than a name to trim.
    for (const Caso& c : {
             Caso{"../images/labels/BOGOT\xC3\x81 D.C.", "archivos/images/labels/BOGOT\xC3\x81 D.C.",
                  "archivos/images/labels/BOGOT\xC3\x81 D.C"},
             Caso{"../images/labels/SOCIALES%20.", "archivos/images/labels/SOCIALES .",
                  "archivos/images/labels/SOCIALES"},
             Caso{"../images/labels/D.C.%20Norte", "archivos/images/labels/D.C. Norte",
                  "archivos/images/labels/D.C. Norte"},
             Caso{"../images/labels/..", "archivos/images", "archivos/images"},
         }) {
        const Destino d = resolverReferencia("archivos/consolidadoF/101.html", c.referencia, "57-2026");
        EXPECT_EQ(d.tipo, Destino::Tipo::archivo) << c.referencia;
#if defined(_WIN32)
        EXPECT_EQ(d.ruta, c.windows) << c.referencia;
#else
        EXPECT_EQ(d.ruta, c.posix) << c.referencia;
#endif
    }
}

}  // namespace
}  // namespace orvendal
