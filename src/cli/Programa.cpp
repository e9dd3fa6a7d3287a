#include "cli/Programa.h"

#include <unistd.h>

#include <iostream>

#include "cli/ComandoDescargar.h"
#include "cli/ComandoHistoricos.h"
#include "cli/ComandoImprimir.h"
#include "cli/ComandoLogin.h"
#include "cli/Opciones.h"
#include "cli/SesionCli.h"
#include "platform/Shell.h"
#include "platform/TransporteCurl.h"
#include "printing/Lotes.h"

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
    auto* lote =
        app.add_subcommand("imprimir", "Inicia sesion y descarga (e imprime) un tipo de documento de un salon");
    EleccionLote eleccion;
    std::string salon;
    lote->add_option("--tipo", eleccion.tipo, "Que imprimir, como lo lista la ventana")
        ->required()
        ->check(CLI::IsMember(std::vector<std::string>(std::begin(kTipos), std::end(kTipos))));
    lote->add_option("--salon", salon, "Id del salon, como lo muestra la lista de salones");
    lote->add_option("--periodo", eleccion.periodo, "Periodo, de 1 a 4 (boletines)")->check(CLI::Range(1, 4));
    lote->add_flag("--solo-descargar", eleccion.soloDescargar, "Guarda las paginas sin imprimirlas");
    for (auto* sub : {login, descarga, lote})
        sub->add_option("--usuario", usuario, "Usuario de secretaria")->required();
    for (auto* sub : {login, descarga, lista, lote}) sub->fallthrough();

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
    if (lote->parsed()) {
        if (lote->count("--salon")) eleccion.salon = salon;
        ShellProcesos shell(ajustes.comandoAbrir, ajustes.comandoImprimir);
        return imprimir(sesion, shell, eleccion, std::cout, std::cerr);
    }
    return descargar(sesion, std::cout, std::cerr, ::isatty(STDERR_FILENO));
}

}  // namespace orvendal
