/*
 * Checks how a command line is split into words, how a program is located, and how it is launched
 * without waiting for it. Arguments go to the program as separate words, so shell characters
 * inside them have no effect.
 */
#include "platform/Procesos.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "support/Entorno.h"

namespace orvendal {
namespace {

TEST(Procesos, CommandsAreSplitAsAShellWouldWithoutExpansion) {
    using V = std::vector<std::string>;
    EXPECT_EQ(partirComando("lp -d  oficina"), (V{"lp", "-d", "oficina"}));
    EXPECT_EQ(partirComando("'/opt/mi nav/abrir' \"--x=a b\" c\\ d"), (V{"/opt/mi nav/abrir", "--x=a b", "c d"}));
    // Quotes with nothing between them still make an empty word, while runs of spaces make none.
    EXPECT_EQ(partirComando("echo $HOME '' *"), (V{"echo", "$HOME", "", "*"}));
    EXPECT_TRUE(partirComando("   ").empty());
}

TEST(Procesos, AMissingProgramIsReported) {
    auto r = lanzarDesacoplado({"/no/existe/programa", "x"});
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().que, "/no/existe/programa");
    EXPECT_NE(r.error().motivo.find("/no/existe/programa"), std::string::npos);
    EXPECT_FALSE(lanzarDesacoplado({}).ok());
}

TEST(Procesos, ProgramsAreFoundOnThePath) {
    EXPECT_EQ(buscarPrograma("/bin/sh"), "/bin/sh");
    auto sh = buscarPrograma("sh");
    ASSERT_TRUE(sh.has_value());
    EXPECT_TRUE(fs::path(*sh).is_absolute()) << *sh;
    EXPECT_EQ(buscarPrograma("orvendal-no-existe-en-ningun-lado"), std::nullopt);
    EXPECT_EQ(buscarPrograma("/no/existe/programa"), std::nullopt);
}

TEST(Procesos, ProgramRunsDetachedWithItsArgumentsAndIsNotWaitedFor) {
    pruebas::DirectorioTemporal t;
    // The word "sh" after the script becomes $0, so the quoted argument is $1 and this path is $2.
    fs::path marca = t.ruta() / "hecho";
    auto inicio = std::chrono::steady_clock::now();
    // The argument with a quote and a ';' would change what a shell runs; here it is one word.
    auto r = lanzarDesacoplado(
        {"/bin/sh", "-c", "sleep 1; printf %s \"$1\" > \"$2\"", "sh", "a'; rm -rf x", marca.string()});
    EXPECT_TRUE(r.ok()) << r.error().motivo;
    // The script sleeps for a full second, so returning within 800 ms proves the launch did not
    // wait.
    EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::milliseconds(800));
    for (int i = 0; i < 100 && !fs::exists(marca); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // The shell creates the file before printf fills it, so existence alone does not mean the text
    // is there.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(pruebas::leer(marca), "a'; rm -rf x");
}

}  // namespace
}  // namespace orvendal
