/*
 * Checks conversion between Windows-1252 and UTF-8, upper-casing, and trimming, all on exact
 * bytes.
 */
#include "platform/Texto.h"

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
    // This character has no Windows-1252 byte, so a question mark replaces it.
    EXPECT_EQ(utf8ACp1252("\u4e2d"), "?");
    // Bytes that are not UTF-8 are taken as they are.
    EXPECT_EQ(utf8ACp1252("\xF1"), "\xF1");
}

TEST(Texto, UpperCaseCoversWindows1252Letters) {
    EXPECT_EQ(mayusculas1252("si \xF1\xE1\xFF\x9A"), "SI \xD1\xC1\x9F\x8A");
    // Neither byte may change: subtracting 0x20 as for other letters would turn the division sign
    // F7 into the multiplication sign D7, and DF has no capital in this code page.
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

}  // namespace
}  // namespace orvendal::texto
