#include "cli/Programa.h"

#include <iostream>

#include "arranque/Opciones.h"
#include "cli/ComandoDescargar.h"
#include "cli/ComandoExportar.h"
#include "cli/ComandoHistoricos.h"
#include "cli/ComandoImprimir.h"
#include "cli/ComandoIndice.h"
#include "cli/ComandoLogin.h"
#include "cli/ComandoVerificar.h"
#include "cli/SesionCli.h"
#include "orvendal/Version.h"
#include "platform/TransporteCurl.h"
#include "platform/Version.h"
#include "printing/ColaImpresion.h"
#include "printing/Lotes.h"
#include "printing/SistemaImpresion.h"

namespace orvendal {

using namespace arranque;

int ejecutarCli(int argc, char** argv) {
    CLI::App app{"Historicos Orvendal en linea de comandos"};
    app.set_version_flag("--version", std::string("orvendal-cli ").append(kVersion), "Muestra la versión y termina");
    app.require_subcommand(1);
    OpcionesAjustes opciones;
    opciones.agregar(app);

    std::string usuario;
    auto* login = app.add_subcommand("login", "Inicia sesion y muestra los valores de la sesion y los salones");
    auto* descarga = app.add_subcommand("descargar", "Inicia sesion y descarga el historico del a\u00f1o actual");
    auto* lista = app.add_subcommand("historicos", "Lista los historicos guardados en el archivo");
    bool soloFaltantes = false;
    descarga->add_flag("--solo-faltantes", soloFaltantes,
                       "Descarga solo lo que fallo la ultima vez y lo que no esta en disco");
    std::vector<std::string> aVerificar;
    auto* revision = app.add_subcommand("verificar", "Dice si cada historico esta completo y que le falta");
    revision->add_option("historicos", aVerificar,
                         "Historicos (nombre en el archivo, carpeta o .zip); todos si ninguno");
    auto* indice = app.add_subcommand("indexar", "Rehace el indice de alumnos con todos los historicos");
    std::string texto;
    std::optional<std::string> anio;
    auto* busqueda = app.add_subcommand("buscar", "Busca alumnos por nombre o id en todos los historicos");
    busqueda->add_option("texto", texto, "Nombre o id, sin importar tildes ni mayusculas")->required();
    busqueda->add_option("--anio", anio, "Solo los historicos de este a\u00f1o");
    std::string aExportar, zip;
    auto* exportacion = app.add_subcommand("exportar", "Copia un historico con su registro en un archivo zip");
    exportacion->add_option("historico", aExportar, "Historico (nombre en el archivo o carpeta)")->required();
    exportacion->add_option("zip", zip, "Archivo .zip que se escribe")->required();
    auto* lote =
        app.add_subcommand("imprimir", "Inicia sesion y descarga (e imprime) un tipo de documento de un salon");
    PedidoLote pedido;
    std::string salon;
    lote->add_option("--tipo", pedido.tipo, "Que imprimir, como lo lista la ventana")
        ->required()
        ->check(CLI::IsMember(std::vector<std::string>(std::begin(kTipos), std::end(kTipos))));
    lote->add_option("--salon", salon, "Id del salon, como lo muestra la lista de salones");
    lote->add_option("--periodo", pedido.periodo, "Periodo, de 1 a 4 (boletines)")->check(CLI::Range(1, 4));
    auto* solo = lote->add_flag("--solo-descargar", pedido.soloDescargar, "Guarda las paginas sin imprimirlas");
    lote->add_flag("--guardar-pdf", pedido.guardarPdf,
                   "Guarda cada pagina en PDF (y el lote entero en uno), en lugar de imprimirla")
        ->excludes(solo);
    for (auto* sub : {login, descarga, lote})
        sub->add_option("--usuario", usuario, "Usuario de secretaria")->required();
    for (auto* sub : {login, descarga, lista, lote, revision, indice, busqueda, exportacion}) sub->fallthrough();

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
    if (revision->parsed()) return verificar(sesion, aVerificar, out, err);
    if (indice->parsed()) return indexar(sesion, out, err);
    if (busqueda->parsed()) return buscar(sesion, texto, anio, out, err);
    if (exportacion->parsed()) return exportar(sesion, aExportar, zip, out, err);

    if (int salida = sesion.iniciar(usuario); salida != kListo) return salida;
    if (login->parsed()) {
        imprimirSesion(sesion, out);
        return kListo;
    }
    if (lote->parsed()) {
        if (lote->count("--salon")) pedido.salon = salon;
        auto sistema = crearSistemaCups();
        return imprimir(sesion, *sistema, OpcionesCola::desde(ajustes.valor(), pedido.guardarPdf), pedido, out, err);
    }
    return descargar(sesion, out, err, soloFaltantes);
}

}  // namespace orvendal
