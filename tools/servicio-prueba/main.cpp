#include <CLI/CLI.hpp>
#include <csignal>
#include <iostream>

#include "ServicioPrueba.h"
#include "orvendal/Version.h"

int main(int argc, char** argv) {
    CLI::App app{"Servicio de prueba de Historicos Orvendal (solo 127.0.0.1)"};
    app.set_version_flag("--version", std::string("orvendal-servicio-prueba ").append(orvendal::kVersion),
                         "Muestra la versión y termina");
    int puerto = 0, alumnos = 0, salones = 40, materias = 30;
    app.add_option("--puerto", puerto, "Puerto (0: uno libre, que se escribe en la primera linea)");
    app.add_option("--alumnos", alumnos, "Genera un colegio grande con este numero de alumnos");
    app.add_option("--salones", salones, "Salones del colegio generado")->check(CLI::PositiveNumber);
    app.add_option("--materias", materias, "Materias del colegio generado")->check(CLI::NonNegativeNumber);
    CLI11_PARSE(app, argc, argv);

    // Blocked before the server's threads start, so that only sigwait below takes them.
    sigset_t senales;
    sigemptyset(&senales);
    sigaddset(&senales, SIGTERM);
    sigaddset(&senales, SIGINT);
    pthread_sigmask(SIG_BLOCK, &senales, nullptr);

    using namespace orvendal::prueba;
    ServicioPrueba servicio(alumnos > 0 ? escuelaGrande(alumnos, salones, materias) : escuelaMuestra());
    int p = servicio.iniciar(puerto);
    if (p < 0) {
        std::cerr << "no se pudo escuchar en 127.0.0.1:" << puerto << "\n";
        return 1;
    }
    std::cout << p << "\n"
              << "origen " << servicio.origen() << "\n"
              << std::flush;
    int senal = 0;
    sigwait(&senales, &senal);
    servicio.detener();
    return 0;
}
