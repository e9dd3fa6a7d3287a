/*
 * Checks that a command is split into words without expansion and that a program starts detached,
 * with its arguments intact. A launch here returns an optional error text, and an empty optional
 * means that the program started.
 */
#include "platform/Shell.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "support/Entorno.h"

namespace orvendal {
namespace {

TEST(Shell, CommandsAreSplitAsAShellWouldWithoutExpansion) {
    using V = std::vector<std::string>;
    EXPECT_EQ(partirComando("lp -d  oficina"), (V{"lp", "-d", "oficina"}));
    EXPECT_EQ(partirComando("'/opt/mi nav/abrir' \"--x=a b\" c\\ d"), (V{"/opt/mi nav/abrir", "--x=a b", "c d"}));
    EXPECT_EQ(partirComando("echo $HOME '' *"), (V{"echo", "$HOME", "", "*"}));
    EXPECT_TRUE(partirComando("   ").empty());
}

TEST(Shell, AMissingProgramIsReported) {
    auto error = lanzarDesacoplado({"/no/existe/programa", "x"});
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find("/no/existe/programa"), std::string::npos);
}

TEST(Shell, ProgramRunsDetachedWithItsArgumentsAndIsNotWaitedFor) {
    pruebas::DirectorioTemporal t;
    fs::path marca = t.ruta() / "hecho";
    auto inicio = std::chrono::steady_clock::now();
    // The argument with a quote and a ';' would change what a shell runs; here it is one word.
    auto error = lanzarDesacoplado(
        {"/bin/sh", "-c", "sleep 1; printf %s \"$1\" > \"$2\"", "sh", "a'; rm -rf x", marca.string()});
    EXPECT_FALSE(error.has_value());
    // The child sleeps for a second before writing, so a launch that waited for it would exceed
    // 800 ms.
    EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::milliseconds(800));
    for (int i = 0; i < 100 && !fs::exists(marca); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // The file exists from the moment the shell opens its redirection, slightly before printf
    // writes, hence one more pause before reading.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(pruebas::leer(marca), "a'; rm -rf x");
}

}  // namespace
}  // namespace orvendal
