// The progress line: the share of the whole run from the counts the stages are said to have, the
// rate and the time left; plain lines where the terminal takes no escape sequence.
#include "cli/Progreso.h"

#include <gtest/gtest.h>

#include <sstream>

#include "servicio/Recuento.h"

namespace orvendal {
namespace {

using std::chrono::seconds;

// The last redraw written, without its escape sequence.
std::string ultima(const std::ostringstream& flujo) {
    const std::string texto = flujo.str();
    const auto inicio = texto.rfind("\r\x1b[K");
    return inicio == std::string::npos ? texto : texto.substr(inicio + 4);
}

TEST(Progreso, TheShareRateAndTimeLeftComeFromTheWholeRunsCounts) {
    auto ahora = std::chrono::steady_clock::time_point{};
    std::ostringstream salida, progreso;
    ProgresoCli p(Flujo{salida, true, true}, Flujo{progreso, true, true}, false, Ritmo([&] { return ahora; }));
    p.comenzar(Rutina::descarga, 3);
    p.previsto(1, 2);
    p.previsto(2, 4);
    p.etapa(1, "Uno", 2);
    p.elemento(1, 2, "a");
    // Stage 3's count is not known yet: guessed as large as the largest known one.
    EXPECT_EQ(ultima(progreso), "[1/3 \u22480% quedan --:--] Uno | a - 1 de 2");
    ahora += seconds(1);
    p.elemento(2, 2, "b");
    EXPECT_EQ(ultima(progreso), "[1/3 \u224810% 1,0/s quedan 0:09] Uno | b - 2 de 2");
    p.etapa(2, "Dos", 4);
    p.previsto(3, 2);
    ahora += seconds(1);
    p.elemento(1, 4, "c");
    EXPECT_EQ(ultima(progreso), "[2/3 25% 1,0/s quedan 0:06] Dos | c - 1 de 4");
    p.etapa(3, "Tres", 2);
    p.elemento(1, 2, "d");
    p.elemento(2, 2, "e");
    // A second pass over the same stage adds its items.
    ahora += seconds(6);
    p.elemento(1, 3, "f");
    EXPECT_EQ(ultima(progreso), "[3/3 72% 1,0/s quedan 0:03] Tres | f - 1 de 3");
    p.mensaje("Listo");
    EXPECT_EQ(salida.str(), "Listo\n");
    EXPECT_TRUE(progreso.str().ends_with("\r\x1b[K")) << "the line is cleared before a message";
    EXPECT_EQ(duracion(seconds(3725)), "1:02:05");
}

TEST(Progreso, PlainLinesWithoutEscapesAndNothingWhenSilent) {
    for (bool silencioso : {false, true}) {
        std::ostringstream salida, progreso;
        ProgresoCli p(Flujo{salida, false, false}, Flujo{progreso, true, false}, silencioso);
        p.comenzar(Rutina::descarga, 1);
        p.etapa(1, "Uno", 2);
        p.elemento(1, 2, "a\x1b");
        p.elemento(2, 2, "b");
        p.terminar(Rutina::descarga, Recuento{});
        p.mensaje("Listo");
        EXPECT_EQ(progreso.str(), silencioso ? "" : "Uno\n  a\\x1b - 1 de 2\n  b - 2 de 2\n");
        EXPECT_EQ(salida.str(), "Listo\n");
    }
}

}  // namespace
}  // namespace orvendal
