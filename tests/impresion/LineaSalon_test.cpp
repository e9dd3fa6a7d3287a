#include "impresion/LineaSalon.h"

#include <gtest/gtest.h>

namespace orvendal {
namespace {

TEST(LeerSalon, ReadsTheNumberTheLineBeginsWith) {
    struct Caso {
        const char* linea;
        long long salon;
    };
    for (const Caso& c :
         {Caso{"12   : 5A", 12}, Caso{"\r\n101   : Primero A", 101}, Caso{"007   : x", 7}, Caso{"  1 2   : x", 12},
          Caso{"5A   : x", 5}, Caso{"A5   : x", 0}, Caso{"", 0}, Caso{"-3   : x", -3}, Caso{"   : vacio", 0},
          Caso{"12.5 : x", 12}, Caso{"99999999999999999999999   : x", 9223372036854775807LL}}) {
        EXPECT_EQ(leerSalon(c.linea), c.salon) << c.linea;
    }
}

}  // namespace
}  // namespace orvendal
