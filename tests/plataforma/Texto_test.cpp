#include "plataforma/Texto.h"

#include <gtest/gtest.h>

namespace orvendal::texto {
namespace {

TEST(Texto, Windows1252ToUtf8AndBack) {
    EXPECT_EQ(cp1252AUtf8("Pe\xF1"
                          "a \xAE \x80"),
              "Pe\u00f1a \u00ae \u20ac");
    EXPECT_EQ(utf8ACp1252("Pe\u00f1a \u00ae \u20ac"),
              "Pe\xF1"
              "a \xAE \x80");
    EXPECT_EQ(utf8ACp1252("\u4e2d"), "?");
    // Bytes that are not UTF-8 are taken as they are.
    EXPECT_EQ(utf8ACp1252("\xF1"), "\xF1");
}

TEST(Texto, UpperCaseCoversWindows1252Letters) {
    EXPECT_EQ(mayusculas1252("si \xF1\xE1\xFF\x9A"), "SI \xD1\xC1\x9F\x8A");
    EXPECT_EQ(mayusculas1252("\xF7\xDF"), "\xF7\xDF");
    EXPECT_TRUE(igualesSinCaso("Espa\xF1ol", "ESPA\xD1OL"));
    EXPECT_FALSE(igualesSinCaso("abc", "abd"));
}

TEST(Texto, TrimsSpacesOnly) {
    EXPECT_EQ(recortarEspacios("  2026 "), "2026");
    EXPECT_EQ(recortarEspacios("\t2026\r\n"), "\t2026\r\n");
    EXPECT_EQ(recortarEspacios("   "), "");
}

TEST(Texto, QuitarSaltosRemovesEveryCarriageReturnAndLineFeed) {
    EXPECT_EQ(quitarSaltos("a\r\nb\rc\nd \t"), "abcd \t");
    EXPECT_EQ(quitarSaltos(std::to_string(42)), "42");
}

TEST(Texto, ControlCharactersAreEscapedForATerminal) {
    struct Caso {
        std::string texto;
        std::string visto;
    };
    for (const Caso& c : {
             Caso{"Primero A", "Primero A"}, Caso{"a\tb", "a\tb"},  // TAB is kept
             Caso{"\x1b]0;pwn\x07", "\\x1b]0;pwn\\x07"}, Caso{"\x1b[2J\x1b[1;31mSESION", "\\x1b[2J\\x1b[1;31mSESION"},
             Caso{"a\rb\nc", "a\\x0db\\x0ac"}, Caso{std::string("x\0y", 3), "x\\x00y"}, Caso{"\x7f", "\\x7f"},
             // C1 controls as UTF-8 (what 0x81, 0x8D, 0x8F, 0x90 and 0x9D of Windows-1252 become).
             Caso{"\u0080\u009b31m\u009d", "\\u0080\\u009b31m\\u009d"},
             Caso{cp1252AUtf8("\x81\x8D\x8F\x90\x9D"), "\\u0081\\u008d\\u008f\\u0090\\u009d"},
             // Printable in Windows-1252: the same bytes converted are letters and signs.
             Caso{cp1252AUtf8("\x80\x9A\xD1"), "\u20ac\u0161\u00d1"},
             Caso{"\u00a0\u00ff\u4e2d\U0001F600", "\u00a0\u00ff\u4e2d\U0001F600"},
             // Bytes that are not well-formed UTF-8, one by one.
             Caso{"\x9b"
                  "2J",
                  "\\x9b2J"},
             Caso{"\xC0\x9B", "\\xc0\\x9b"},           // an overlong ESC-like form
             Caso{"\xC2", "\\xc2"},                    // cut short
             Caso{"\xED\xA0\x80", "\\xed\\xa0\\x80"},  // a surrogate
             Caso{"\xF4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"}, Caso{"\xF1", "\\xf1"},
             Caso{"C:\\x1b", "C:\\x1b"},  // a backslash stays as it is
         }) {
        EXPECT_EQ(escaparControles(c.texto), c.visto) << c.texto;
    }
}

TEST(Texto, ControlCharactersAreRemovedC1Included) {
    struct Caso {
        std::string texto;
        std::string limpio;
    };
    for (const Caso& c : {
             Caso{"a\tb\x01"
                  "c\x7f\x1b",
                  "abc"},
             Caso{"\u0081x\u009fy\u0080", "xy"},
             Caso{cp1252AUtf8("A\x81\x8D\x8F\x90\x9D"
                              "B"),
                  "AB"},
             Caso{cp1252AUtf8("\x80\x9F\xA0"), "\u20ac\u0178\u00a0"},
             Caso{"\xF1\x81", "\xF1\x81"},  // not UTF-8: no character to judge, kept
         }) {
        EXPECT_EQ(quitarControles(c.texto), c.limpio) << c.texto;
    }
}

TEST(Texto, LongNamesAreCutAtACharacterBoundaryKeepingTheirExtension) {
    const std::string a250(250, 'a');
    const std::string enes = [] {
        std::string s;
        for (int i = 0; i < 130; ++i) s += "\u00f1";  // two bytes each
        return s;
    }();
    const std::string euros = [] {
        std::string s;
        for (int i = 0; i < 90; ++i) s += "\u20ac";  // three bytes each
        return s;
    }();
    struct Caso {
        std::string nombre;
        std::size_t maximo;
        std::string cortado;
    };
    for (const Caso& c : {
             Caso{"corto.html", 255, "corto.html"}, Caso{std::string(255, 'x'), 255, std::string(255, 'x')},
             Caso{std::string(256, 'x'), 255, std::string(255, 'x')}, Caso{a250 + "bbbbbb.html", 255, a250 + ".html"},
             // A cut inside a two- or three-byte character leaves it out whole.
             Caso{enes, 255, enes.substr(0, 254)}, Caso{enes + ".html", 255, enes.substr(0, 250) + ".html"},
             Caso{std::string("x").append(enes).append(".html"), 255,
                  std::string("x").append(enes, 0, 248).append(".html")},
             Caso{euros, 255, euros.substr(0, 255)},
             Caso{std::string("x").append(euros), 255, std::string("x").append(euros, 0, 252)},
             Caso{std::string("xy").append(euros).append(".jpg"), 255,
                  std::string("xy").append(euros, 0, 249).append(".jpg")},
             // What follows the last dot is an extension only when short, letters and digits.
             Caso{a250 + ". NATURALES", 255, a250 + ". NAT"}, Caso{a250 + ".abcdefghijklmnopq", 255, a250 + ".abcd"},
             // No ".." where the cut meets the extension.
             Caso{std::string(249, 'a') + "..b.html", 255, std::string(249, 'a') + ".html"},
             Caso{std::string(250, 'a') + ".b.html", 255, std::string(250, 'a') + ".html"},
             Caso{std::string(".html").append(300, 'a'), 255, std::string(".html").append(250, 'a')},
             Caso{"abcdef.html", 5, "abcde"},  // no room for the extension: a plain cut
         }) {
        const std::string cortado = acortarNombre(c.nombre, c.maximo);
        EXPECT_EQ(cortado, c.cortado) << c.nombre;
        EXPECT_LE(cortado.size(), c.maximo);
    }
}

}  // namespace
}  // namespace orvendal::texto
