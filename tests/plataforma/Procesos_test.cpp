#include "plataforma/Procesos.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "apoyo/Entorno.h"
#include "apoyo/Variable.h"

namespace orvendal {
namespace {

TEST(Procesos, CommandsAreSplitAsAShellWouldWithoutExpansion) {
    using V = std::vector<std::string>;
    EXPECT_EQ(partirComando("lp -d  oficina"), (V{"lp", "-d", "oficina"}));
    EXPECT_EQ(partirComando("'/opt/mi nav/abrir' \"--x=a b\" c\\ d"), (V{"/opt/mi nav/abrir", "--x=a b", "c d"}));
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
    fs::path marca = t.ruta() / "hecho";
    auto inicio = std::chrono::steady_clock::now();
    // The argument with a quote and a ';' would change what a shell runs; here it is one word.
    auto r = lanzarDesacoplado(
        {"/bin/sh", "-c", "sleep 1; printf %s \"$1\" > \"$2\"", "sh", "a'; rm -rf x", marca.string()});
    EXPECT_TRUE(r.ok()) << r.error().motivo;
    EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::milliseconds(800));
    for (int i = 0; i < 100 && !fs::exists(marca); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(pruebas::leer(marca), "a'; rm -rf x");
}

TEST(Procesos, AChildsEnvironmentIsOursWithoutThePassword) {
    using V = std::vector<std::string>;
    struct Caso {
        V entorno;
        V hijo;
    };
    for (const Caso& c : {
             Caso{{"PATH=/bin", "ORVENDAL_CLAVE=S\u00e9cr\u00e9to", "HOME=/root"}, {"PATH=/bin", "HOME=/root"}},
             Caso{{"ORVENDAL_CLAVE="}, {}},
             Caso{{"ORVENDAL_CLAVE"}, {}},
             // An environment may hold a name twice (execve takes any list).
             Caso{{"ORVENDAL_CLAVE=a", "X=1", "ORVENDAL_CLAVE=b"}, {"X=1"}},
             // Only that name: others that look like it stay.
             Caso{{"ORVENDAL_CLAVES=1", "XORVENDAL_CLAVE=2", "ORVENDAL_CLAVE_2=3", "A=ORVENDAL_CLAVE=4"},
                  {"ORVENDAL_CLAVES=1", "XORVENDAL_CLAVE=2", "ORVENDAL_CLAVE_2=3", "A=ORVENDAL_CLAVE=4"}},
             Caso{{}, {}},
         }) {
        std::vector<char*> entorno;
        for (const auto& v : c.entorno) entorno.push_back(const_cast<char*>(v.c_str()));
        entorno.push_back(nullptr);
        const EntornoHijo hijo(entorno.data());
        EXPECT_EQ(hijo.lista(), c.hijo) << testing::PrintToString(c.entorno);
        std::size_t n = 0;
        while (hijo.variables()[n]) ++n;
        EXPECT_EQ(n, c.hijo.size());
    }
}

TEST(Procesos, ADetachedProgramGetsNoPassword) {
    pruebas::DirectorioTemporal t;
    const fs::path volcado = t.ruta() / "entorno";
    pruebas::Variable clave("ORVENDAL_CLAVE", "S\u00e9cr\u00e9to");
    pruebas::Variable otra("ORVENDAL_PRUEBA_OTRA", "sigue");
    auto r = lanzarDesacoplado({"/bin/sh", "-c", "env > \"$1.tmp\" && mv \"$1.tmp\" \"$1\"", "sh", volcado.string()});
    ASSERT_TRUE(r.ok()) << r.error().motivo;
    for (int i = 0; i < 100 && !fs::exists(volcado); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const std::string entorno = pruebas::leer(volcado);
    EXPECT_NE(entorno.find("ORVENDAL_PRUEBA_OTRA=sigue\n"), std::string::npos) << entorno;
    EXPECT_EQ(entorno.find("ORVENDAL_CLAVE"), std::string::npos) << entorno;
    EXPECT_EQ(entorno.find("S\u00e9cr\u00e9to"), std::string::npos) << entorno;
}

}  // namespace
}  // namespace orvendal
