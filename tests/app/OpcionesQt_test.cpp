// The window's arguments: Qt's own options go to Qt, the rest are the program's, and an unknown
// option is refused as the CLI refuses it.
#include "app/OpcionesQt.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/Entorno.h"

namespace orvendal {
namespace {

std::vector<std::string> lista(int argc, const char* const* argv) {
    std::vector<std::string> r;
    for (int i = 0; i < argc; ++i) r.emplace_back(argv[i]);
    EXPECT_EQ(argv[argc], nullptr);  // argv ends as main's does
    return r;
}

TEST(OpcionesQt, QtOptionsGoToQtWithTheirValuesTheRestStayOurs) {
    struct Caso {
        std::vector<std::string> argumentos;
        bool deQt;
        bool llevaValor;
        std::vector<std::string> aQt;
        std::vector<std::string> propios;
    };
    const Caso casos[] = {
        {{"-platform", "offscreen"}, true, true, {"-platform", "offscreen"}, {}},
        {{"--platform=offscreen"}, true, false, {"--platform=offscreen"}, {}},
        {{"-reverse"}, true, false, {"-reverse"}, {}},
        {{"--servicio", "http://x"}, false, false, {}, {"--servicio", "http://x"}},
        {{"--servcio"}, false, false, {}, {"--servcio"}},
        {{"-p"}, false, false, {}, {"-p"}},
        // Mixed, each side in its order.
        {{"--servicio", "http://x", "-platform", "offscreen", "-p", "-reverse"},
         false,
         false,
         {"-platform", "offscreen", "-reverse"},
         {"--servicio", "http://x", "-p"}},
    };
    for (const Caso& c : casos) {
        const std::string nombre = c.argumentos.front();
        bool llevaValor = !c.llevaValor;
        EXPECT_EQ(esOpcionQt(nombre, llevaValor), c.deQt) << nombre;
        EXPECT_EQ(llevaValor, c.llevaValor) << nombre;

        std::vector<char*> argv{const_cast<char*>("orvendal")};
        std::vector<std::string> copia = c.argumentos;
        for (auto& a : copia) argv.push_back(a.data());
        argv.push_back(nullptr);
        OpcionesQt opciones(static_cast<int>(argv.size()) - 1, argv.data());
        std::vector<std::string> aQt = {"orvendal"}, propios = {"orvendal"};
        aQt.insert(aQt.end(), c.aQt.begin(), c.aQt.end());
        propios.insert(propios.end(), c.propios.begin(), c.propios.end());
        EXPECT_EQ(lista(opciones.deQtArgc(), opciones.deQtArgv()), aQt) << nombre;
        EXPECT_EQ(lista(opciones.propiosArgc(), opciones.propiosArgv()), propios) << nombre;
    }
}

struct Salida {
    int codigo = -1;
    std::string out;
    std::string err;
};

// Runs a program of the build with `args` (already quoted for the shell), without the settings'
// variables; a window that opened instead of refusing is ended after a while.
Salida correr(const pruebas::DirectorioTemporal& dir, const std::string& programa, const std::string& args) {
    const fs::path out = dir.ruta() / "out.txt", err = dir.ruta() / "err.txt";
    const std::string comando =
        "env -u ORVENDAL_SERVICIO -u ORVENDAL_ARCHIVO -u ORVENDAL_PAUSA_MS QT_QPA_PLATFORM=offscreen "
        "timeout 30 '" ORVENDAL_BIN "/" +
        programa + "' " + args + " > '" + out.string() + "' 2> '" + err.string() + "' < /dev/null";
    const int estado = std::system(comando.c_str());
    return {WIFEXITED(estado) ? WEXITSTATUS(estado) : -1, pruebas::leer(out), pruebas::leer(err)};
}

TEST(OpcionesQt, WindowRefusesAnUnknownOptionAsTheCliDoes) {
    pruebas::DirectorioTemporal dir;
    const Salida cli = correr(dir, "orvendal-cli", "--servcio x historicos");
    EXPECT_EQ(cli.codigo, 2);
    EXPECT_NE(cli.err.find("--servcio"), std::string::npos) << cli.err;
    // Qt's own options beside it change nothing.
    for (const char* args : {"--servcio x", "-platform offscreen --servcio x", "--servcio x -reverse"}) {
        const Salida ventana = correr(dir, "orvendal", args);
        EXPECT_NE(ventana.codigo, 0) << args;
        EXPECT_NE(ventana.codigo, 124) << args << ": the window opened";  // timeout's status
        EXPECT_EQ(ventana.err, cli.err) << args;
        EXPECT_EQ(ventana.out, cli.out) << args;
    }
}

}  // namespace
}  // namespace orvendal
