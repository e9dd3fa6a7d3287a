// The window's arguments: Qt's own options go to Qt, the rest are the program's, and an unknown
// option is refused as the CLI refuses it.
#include "ventana/OpcionesQt.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "apoyo/Entorno.h"
#include "apoyo/Proceso.h"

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

// The status of a program ended for running too long, as coreutils' timeout gives it.
constexpr int kVencido = 124;

// Runs a program of the build, without the settings' variables; a window that opened instead of
// refusing is ended after a while. Windows has no timeout program: a thread of the test ends it.
pruebas::Ejecucion correr(const std::string& programa, std::vector<std::string> args) {
#if defined(_WIN32)
    args.insert(args.begin(), ORVENDAL_BIN "/" + programa);
    pruebas::Proceso proceso({.argv = args, .entorno = {"QT_QPA_PLATFORM=offscreen"}});
    std::mutex mutex;
    std::condition_variable cambio;
    bool acabado = false, vencido = false;
    std::thread guardia([&] {
        std::unique_lock cerrojo(mutex);
        if (!cambio.wait_for(cerrojo, std::chrono::seconds(30), [&] { return acabado; })) {
            vencido = true;
            proceso.matar(9);
        }
    });
    const int estado = proceso.esperar();
    {
        std::lock_guard cerrojo(mutex);
        acabado = true;
    }
    cambio.notify_all();
    guardia.join();
    return {vencido ? kVencido : estado, proceso.salida(), proceso.errores()};
#else
    args.insert(args.begin(), {"timeout", "30", ORVENDAL_BIN "/" + programa});
    return pruebas::ejecutar(args, {"QT_QPA_PLATFORM=offscreen"});
#endif
}

TEST(OpcionesQt, WindowRefusesAnUnknownOptionAsTheCliDoes) {
    const auto cli = correr("orvendal-cli", {"--servcio", "x", "historicos"});
    EXPECT_EQ(cli.estado, 2);
    EXPECT_NE(cli.errores.find("--servcio"), std::string::npos) << cli.errores;
    // Qt's own options beside it change nothing.
    const std::vector<std::vector<std::string>> casos = {
        {"--servcio", "x"}, {"-platform", "offscreen", "--servcio", "x"}, {"--servcio", "x", "-reverse"}};
    for (const auto& args : casos) {
        const auto ventana = correr("orvendal", args);
        EXPECT_NE(ventana.estado, 0) << args.front();
        EXPECT_NE(ventana.estado, kVencido) << args.front() << ": the window opened";
        EXPECT_EQ(ventana.errores, cli.errores) << args.front();
        EXPECT_EQ(ventana.salida, cli.salida) << args.front();
    }
}

}  // namespace
}  // namespace orvendal
