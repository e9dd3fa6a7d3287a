#include "cli/Programa.h"

#include <iostream>
#include <optional>

#include "arranque/Opciones.h"
#include "cli/ComandoDescargar.h"
#include "cli/ComandoExportar.h"
#include "cli/ComandoHistoricos.h"
#include "cli/ComandoImprimir.h"
#include "cli/ComandoIndice.h"
#include "cli/ComandoLogin.h"
#include "cli/ComandoVerificar.h"
#include "cli/RegistroPeticiones.h"
#include "cli/SesionCli.h"
#include "impresion/ColaImpresion.h"
#include "impresion/Lotes.h"
#include "impresion/SistemaImpresion.h"
#include "plataforma/Interrupciones.h"
#include "plataforma/TransporteCurl.h"
#include "plataforma/Version.h"

namespace orvendal {

using namespace arranque;

namespace {

const std::vector<std::pair<int, std::string>> kSalidas = {
    {kListo, "todo hecho"},
    {kConFallos, "hecho, pero fallaron algunos elementos (listados en la salida de errores)"},
    {kUsoIncorrecto, "uso incorrecto, un ajuste rechazado o ning\u00fan servicio configurado"},
    {kLoginRechazado, "inicio de sesi\u00f3n rechazado"},
    {kSinServicio, "no se pudo conectar con el servicio"},
};

}  // namespace

int ejecutarCli(int argc, char** argv) {
    CLI::App app{"Historicos Orvendal en l\u00ednea de comandos"};
    enEspanol(app);
    app.set_version_flag("--version", std::string("orvendal-cli ").append(versionPrograma()),
                         "Muestra la versi\u00f3n y termina");
    app.require_subcommand(1);
    app.footer(textoAjustes() +
               "  La contrase\u00f1a se toma de ORVENDAL_CLAVE, o se pide sin eco en una terminal, o se lee\n"
               "  como una l\u00ednea de la entrada est\u00e1ndar.\n\n" +
               textoSalidas(kSalidas));
    OpcionesAjustes opciones;
    opciones.agregar(app);
    bool silencioso = false, detallado = false;
    app.add_flag("-q,--silencioso", silencioso, "No muestra el avance");
    app.add_flag("-v,--detallado", detallado,
                 "Muestra cada petici\u00f3n al servicio con su estado y su tiempo, en la salida de errores");

    std::string usuario;
    auto* login =
        app.add_subcommand("login", "Inicia sesi\u00f3n y muestra los valores de la sesi\u00f3n y los salones");
    auto* descarga =
        app.add_subcommand("descargar", "Inicia sesi\u00f3n y descarga el hist\u00f3rico del a\u00f1o actual");
    auto* lista = app.add_subcommand("historicos", "Lista los hist\u00f3ricos guardados en el archivo");
    bool soloFaltantes = false;
    descarga->add_flag("--solo-faltantes", soloFaltantes,
                       "Descarga solo lo que fall\u00f3 la \u00faltima vez y lo que no est\u00e1 en disco");
    std::vector<std::string> aVerificar;
    auto* revision =
        app.add_subcommand("verificar", "Dice si cada hist\u00f3rico est\u00e1 completo y qu\u00e9 le falta");
    revision->add_option("historicos", aVerificar,
                         "Hist\u00f3ricos (nombre en el archivo, carpeta o .zip); todos si ninguno");
    auto* indice = app.add_subcommand("indexar", "Rehace el \u00edndice de alumnos con todos los hist\u00f3ricos");
    std::string texto;
    std::optional<std::string> anio;
    auto* busqueda = app.add_subcommand("buscar", "Busca alumnos por nombre o id en todos los hist\u00f3ricos");
    busqueda->add_option("texto", texto, "Nombre o id, sin importar tildes ni may\u00fasculas")->required();
    busqueda->add_option("--anio", anio, "Solo los hist\u00f3ricos de este a\u00f1o");
    std::string aExportar, zip;
    auto* exportacion = app.add_subcommand("exportar", "Copia un hist\u00f3rico con su registro en un archivo zip");
    exportacion->add_option("historico", aExportar, "Hist\u00f3rico (nombre en el archivo o carpeta)")->required();
    exportacion->add_option("zip", zip, "Archivo .zip que se escribe")->required();
    auto* lote = app.add_subcommand("imprimir",
                                    "Inicia sesi\u00f3n y descarga (e imprime) un tipo de documento de un sal\u00f3n");
    PedidoLote pedido;
    std::string salon;
    std::string tipos;
    for (const char* t : kTipos) tipos.append(tipos.empty() ? "" : ", ").append(t);
    lote->add_option("--tipo", pedido.tipo, "Qu\u00e9 imprimir, como lo lista la ventana: " + tipos)
        ->required()
        ->check(unoDe(std::vector<std::string>(std::begin(kTipos), std::end(kTipos))));
    lote->add_option("--salon", salon, "Id del sal\u00f3n, como lo muestra la lista de salones");
    lote->add_option("--periodo", pedido.periodo, "Periodo, de 1 a 4 (boletines)")->check(enteroEntre(1, 4));
    auto* solo = lote->add_flag("--solo-descargar", pedido.soloDescargar, "Guarda las p\u00e1ginas sin imprimirlas");
    lote->add_flag("--guardar-pdf", pedido.guardarPdf,
                   "Guarda cada p\u00e1gina en PDF (y el lote entero en uno), en lugar de imprimirla")
        ->excludes(solo);
    for (auto* sub : {login, descarga, lote})
        sub->add_option("--usuario", usuario, "Usuario de secretar\u00eda")->required();
    for (auto* sub : {login, descarga, lista, lote, revision, indice, busqueda, exportacion}) {
        sub->fallthrough();
        sub->group("\u00d3rdenes");
        // Its help flag was made before the group of its options was inherited.
        sub->get_help_ptr()->group("Opciones");
    }

    if (auto salida = analizar(app, argc, argv)) return *salida;
    if (auto leidos = opciones.leerArchivos(app); !leidos) {
        std::cerr << leidos.error().que << ": " << leidos.error().motivo << "\n";
        return kUsoIncorrecto;
    }
    const bool conServicio = login->parsed() || descarga->parsed() || lote->parsed();
    if (conServicio && !opciones.servicioDado()) {
        std::cerr << mensajeSinServicio() << "\n";
        return kUsoIncorrecto;
    }
    auto ajustes = opciones.resolver();
    if (!ajustes) {
        std::cerr << ajustes.error().motivo << "\n";
        return kUsoIncorrecto;
    }
    // What asks the service stops on Ctrl-C or SIGTERM, cleans up and ends with 130 or 143. Made
    // before the transport, whose name resolution starts threads.
    std::optional<Interrupciones> interrupciones;
    if (conServicio) interrupciones.emplace();
    const auto terminar = [&](int salida) { return interrupciones ? interrupciones->salida(salida) : salida; };
    SesionCli sesion(ajustes.valor(),
                     std::make_unique<TransporteCurl>(TiemposCurl{}, Autoridades{.adicionales = ajustes->certificados}),
                     std::cerr);
    const Flujo out = salidaEstandar(), err = errorEstandar();
    sesion.silencioso = silencioso;
    if (interrupciones) sesion.parada = interrupciones->parada();
    RegistroPeticiones registro(err);
    if (detallado) sesion.contexto.peticiones = &registro;
    if (lista->parsed()) return historicos(sesion, out, err);
    if (revision->parsed()) return verificar(sesion, aVerificar, out, err);
    if (indice->parsed()) return indexar(sesion, out, err);
    if (busqueda->parsed()) return buscar(sesion, texto, anio, out, err);
    if (exportacion->parsed()) return exportar(sesion, aExportar, zip, out, err);

    if (int salida = sesion.iniciar(usuario); salida != kListo) return terminar(salida);
    if (login->parsed()) {
        imprimirSesion(sesion, out);
        return kListo;
    }
    if (lote->parsed()) {
        if (lote->count("--salon")) pedido.salon = salon;
        auto sistema = crearSistemaCups();
        return terminar(
            imprimir(sesion, *sistema, OpcionesCola::desde(ajustes.valor(), pedido.guardarPdf), pedido, out, err));
    }
    return terminar(descargar(sesion, out, err, soloFaltantes));
}

}  // namespace orvendal
