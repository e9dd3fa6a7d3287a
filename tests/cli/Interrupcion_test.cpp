// Ctrl-C and SIGTERM during a download, as the terminal and the system send them.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <string>
#include <thread>

#include "apoyo/Entorno.h"
#include "apoyo/Proceso.h"
#include "historico/RegistroDescarga.h"
#include "plataforma/Archivos.h"
#include "plataforma/Cerrojo.h"

namespace orvendal {
namespace {

using namespace std::chrono_literals;
using pruebas::Entorno;

std::vector<std::string> temporales(const fs::path& raiz) {
    std::vector<std::string> hallados;
    for (const auto& f : fs::recursive_directory_iterator(raiz))
        if (f.path().filename().string().ends_with(archivos::kSufijoTemporal)) hallados.push_back(f.path().string());
    return hallados;
}

// Stopped while an image stalls: at once, with 128 and the signal's number, the historic as it was
// (every file stored again holds what it held, the stalled one its earlier bytes), no temporary
// file, the lock free for the next run, nothing asked after the stop, and a record that says so.
TEST(Interrupcion, ASignalDuringAStalledImageStopsTheDownloadAndCleansUp) {
    for (const auto& [senal, salida] : {std::pair{SIGINT, 130}, std::pair{SIGTERM, 143}}) {
        SCOPED_TRACE(senal == SIGINT ? "SIGINT" : "SIGTERM");
        Entorno e;
        const auto comando = pruebas::comandoCli(e, e.ajustes().archivo, {"descargar", "--usuario", "admin"});
        ASSERT_EQ(pruebas::ejecutar(comando, {pruebas::claveEnEntorno()}).estado, 0);
        const auto antes = pruebas::contenido(e.historico());

        e.servicio.limpiarRegistro();
        e.servicio.fallar("/images/bg.gif", {.demora = 8s});
        pruebas::Proceso cli({.argv = comando, .entorno = {pruebas::claveEnEntorno()}});
        const auto limite = std::chrono::steady_clock::now() + 30s;
        auto pedida = [&] {
            const auto p = e.peticiones();
            return !p.empty() && p.back() == "/images/bg.gif";
        };
        while (!pedida() && std::chrono::steady_clock::now() < limite) std::this_thread::sleep_for(5ms);
        ASSERT_TRUE(pedida());
        const std::size_t pedidas = e.peticiones().size();
        cli.matar(senal);
        EXPECT_EQ(cli.esperar(), salida) << cli.errores();
        EXPECT_TRUE(
            cli.salida().starts_with("Descarga cancelada; se conservan las versiones anteriores\nSe guardaron "))
            << cli.salida();
        EXPECT_EQ(e.peticiones().size(), pedidas);
        EXPECT_EQ(pruebas::contenido(e.historico()), antes);
        EXPECT_EQ(temporales(e.historico()), std::vector<std::string>{});
        EXPECT_TRUE(archivos::Cerrojo::tomar(e.historico()).ok());
        auto leido = leerRegistro(e.historico());
        ASSERT_TRUE(leido && leido.valor());
        const RegistroDescarga& registro = *leido.valor();
        EXPECT_TRUE(registro.cancelada);
        EXPECT_FALSE(registro.guardados.empty());
        EXPECT_TRUE(registro.fallidos.empty());
    }
}

}  // namespace
}  // namespace orvendal
