#include "cli/Programa.h"

#include <iostream>

#include "arranque/Opciones.h"
#include "cli/ComandoDescargar.h"
#include "cli/ComandoHistoricos.h"
#include "cli/ComandoImprimir.h"
#include "cli/ComandoLogin.h"
#include "cli/SesionCli.h"
#include "platform/Escritorio.h"
#include "platform/TransporteCurl.h"
#include "printing/Lotes.h"

namespace orvendal {

using namespace arranque;

int ejecutarCli(int argc, char** argv) {
    CLI::App app{"Historicos Orvendal en linea de comandos"};
    app.require_subcommand(1);
    OpcionesAjustes opciones;
    opciones.agregar(app);

    std::string usuario;
    auto* login = app.add_subcommand("login", "Inicia sesion y muestra los valores de la sesion y los salones");
    auto* descarga = app.add_subcommand("descargar", "Inicia sesion y descarga el historico del a\u00f1o actual");
    auto* lista = app.add_subcommand("historicos", "Lista los historicos guardados en el archivo");
    auto* lote =
        app.add_subcommand("imprimir", "Inicia sesion y descarga (e imprime) un tipo de documento de un salon");
    PedidoLote pedido;
    std::string salon;
    lote->add_option("--tipo", pedido.tipo, "Que imprimir, como lo lista la ventana")
        ->required()
        ->check(CLI::IsMember(std::vector<std::string>(std::begin(kTipos), std::end(kTipos))));
    lote->add_option("--salon", salon, "Id del salon, como lo muestra la lista de salones");
    lote->add_option("--periodo", pedido.periodo, "Periodo, de 1 a 4 (boletines)")->check(CLI::Range(1, 4));
    lote->add_flag("--solo-descargar", pedido.soloDescargar, "Guarda las paginas sin imprimirlas");
    for (auto* sub : {login, descarga, lote})
        sub->add_option("--usuario", usuario, "Usuario de secretaria")->required();
    for (auto* sub : {login, descarga, lista, lote}) sub->fallthrough();

    if (auto salida = analizar(app, argc, argv)) return *salida == 0 ? kListo : kUsoIncorrecto;

    auto ajustes = opciones.resolver();
    if (!ajustes) {
        std::cerr << ajustes.error().motivo << "\n";
        return kUsoIncorrecto;
    }
    SesionCli sesion(ajustes.valor(),
                     std::make_unique<TransporteCurl>(TiemposCurl{}, Autoridades{.adicionales = ajustes->certificados}),
                     std::cerr);
    const Flujo out = salidaEstandar(), err = errorEstandar();
    if (lista->parsed()) return historicos(sesion, out, err);

    if (int salida = sesion.iniciar(usuario); salida != kListo) return salida;
    if (login->parsed()) {
        imprimirSesion(sesion, out);
        return kListo;
    }
    if (lote->parsed()) {
        if (lote->count("--salon")) pedido.salon = salon;
        EscritorioProgramas escritorio(ajustes->comandoAbrir, ajustes->comandoImprimir);
        return imprimir(sesion, escritorio, pedido, out, err);
    }
    return descargar(sesion, out, err);
}

}  // namespace orvendal
