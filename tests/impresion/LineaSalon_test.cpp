/*
 * Pins how a classroom's number is read from its list line, and that a classroom held as a value
 * agrees with that line. The first test gives leerSalon bare lines; the second loads one record
 * into Salones and compares lineaDeSalon and numeroSalon with literals and with the list's own
 * line.
 */
#include "impresion/LineaSalon.h"

#include <gtest/gtest.h>

#include "plataforma/Texto.h"
#include "servicio/Salones.h"

namespace orvendal {
namespace {

TEST(LeerSalon, ReadsTheNumberTheLineBeginsWith) {
    struct Caso {
        const char* linea;
        long long salon;
    };
    // Blanks are skipped even between digits, so "  1 2" gives 12; a letter or point ends the
    // number, no leading digits give 0, and overflow stays at the long long maximum.
    for (const Caso& c :
         {Caso{"12   : 5A", 12}, Caso{"\r\n101   : Primero A", 101}, Caso{"007   : x", 7}, Caso{"  1 2   : x", 12},
          Caso{"5A   : x", 5}, Caso{"A5   : x", 0}, Caso{"", 0}, Caso{"-3   : x", -3}, Caso{"   : vacio", 0},
          Caso{"12.5 : x", 12}, Caso{"99999999999999999999999   : x", 9223372036854775807LL}}) {
        EXPECT_EQ(leerSalon(c.linea), c.salon) << c.linea;
    }
}

// A classroom chosen as a value shows and asks for what its line of the list did.
TEST(SalonElegido, ShowsItsLineAndAsksForTheNumberItsLineBeginsWith) {
    struct Caso {
        const char* registro;
        const char* linea;  // shown
        long long salon;
    };
    const Caso casos[] = {
        {"\r\n101,Primero A\xAE", "101   : Primero A", 101},
        {"007,Siete\xAE", "007   : Siete", 7},
        {"1\r\n2,Doce\xAE", "12   : Doce", 12},
        {" 1 3 ,Trece\xAE", " 1 3    : Trece", 13},
        {"14a,Catorce\xAE", "14a   : Catorce", 14},
        {"abc,Letras\xAE", "abc   : Letras", 0},
        {"-5,Menos\xAE", "-5   : Menos", -5},
        {"\r\n16,Con\r\nsalto\xAE", "16   : Consalto", 16},
    };
    for (const Caso& c : casos) {
        Salones salones;
        salones.cargar(c.registro);
        // Fatal, since element 0 is read below.
        ASSERT_EQ(salones.size(), 1u) << c.registro;
        ASSERT_EQ(salones.lineas().size(), 1u) << c.registro;
        const Salon salon = salones[0];
        EXPECT_EQ(lineaDeSalon(salon), c.linea) << c.registro;
        // Breaks are dropped first because the list's line may keep the record's.
        EXPECT_EQ(lineaDeSalon(salon), texto::quitarSaltos(salones.lineas()[0])) << c.registro;
        EXPECT_EQ(numeroSalon(salon), c.salon) << c.registro;
        EXPECT_EQ(numeroSalon(salon), leerSalon(salones.lineas()[0])) << c.registro;
    }
}

}  // namespace
}  // namespace orvendal
