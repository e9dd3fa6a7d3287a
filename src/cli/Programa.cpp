#include "cli/Programa.h"

#include <unistd.h>

#include <iostream>

#include "cli/ComandoDescargar.h"
#include "cli/ComandoHistoricos.h"
#include "cli/ComandoLogin.h"
#include "cli/Opciones.h"
#include "cli/SesionCli.h"
#include "platform/TransporteCurl.h"

namespace orvendal {

int ejecutarCli(int argc, char** argv) {
    CLI::App app{"Historicos Orvendal en linea de comandos"};
    app.require_subcommand(1);
    OpcionesAjustes opciones;
    agregarOpciones(app, opciones);

    std::string usuario;
    auto* login = app.add_subcommand("login", "Inicia sesion y muestra los valores de la sesion y los salones");
    auto* descarga = app.add_subcommand("descargar", "Inicia sesion y descarga el historico del a\u00f1o actual");
    auto* lista = app.add_subcommand("historicos", "Lista los historicos guardados en el archivo");
    for (auto* sub : {login, descarga}) sub->add_option("--usuario", usuario, "Usuario de secretaria")->required();
    for (auto* sub : {login, descarga, lista}) sub->fallthrough();

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        int codigo = app.exit(e);
        return codigo == 0 ? kListo : kUsoIncorrecto;
    }

    Ajustes ajustes;
    if (auto rechazo = resolver(opciones, ajustes)) {
        std::cerr << *rechazo << "\n";
        return kUsoIncorrecto;
    }
    SesionCli sesion(ajustes, std::make_unique<TransporteCurl>(), std::cerr);
    if (lista->parsed()) return historicos(sesion, std::cout);

    if (int salida = sesion.iniciar(usuario); salida != kListo) return salida;
    if (login->parsed()) {
        imprimirSesion(sesion, std::cout);
        return kListo;
    }
    return descargar(sesion, std::cout, std::cerr, ::isatty(STDERR_FILENO));
}

}  // namespace orvendal
