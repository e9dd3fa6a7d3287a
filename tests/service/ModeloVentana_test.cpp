#include "service/ModeloVentana.h"

#include <gtest/gtest.h>

namespace orvendal {
namespace {

TEST(Barra, RefusesWhatTheWindowsControlRefuses) {
    Barra b;
    // A maximum must be at least 1; a refused one leaves the old maximum, here the initial 100.
    EXPECT_FALSE(b.fijarMaximo(0));
    EXPECT_FALSE(b.fijarMaximo(-3));
    EXPECT_EQ(b.maximo(), 100);
    EXPECT_TRUE(b.fijarMaximo(2));
    EXPECT_TRUE(b.avanzar());
    EXPECT_TRUE(b.avanzar());
    EXPECT_FALSE(b.avanzar());  // beyond the maximum: the bar stays full
    EXPECT_EQ(b.valor(), 2);
    EXPECT_FALSE(b.fijarValor(-1));
    EXPECT_TRUE(b.fijarValor(0));
    EXPECT_TRUE(b.fijarMaximo(30));
    EXPECT_TRUE(b.fijarValor(30));
    EXPECT_TRUE(b.fijarMaximo(5));  // a smaller maximum takes the value down with it
    EXPECT_EQ(b.valor(), 5);
}

}  // namespace
}  // namespace orvendal
