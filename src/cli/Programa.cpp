#include "cli/Programa.h"

#include <iostream>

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
    login->add_option("--usuario", usuario, "Usuario de secretaria")->required();
    login->fallthrough();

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
    if (login->parsed()) {
        int salida = sesion.iniciar(usuario);
        if (salida == kListo) imprimirSesion(sesion, std::cout);
        return salida;
    }
    return kUsoIncorrecto;
}

}  // namespace orvendal
