/*
 * Runs the command line from the arguments to the exit status. ejecutarCli registers the shared
 * options and every Orden on one CLI::App, parses, finds the order chosen and resolves the
 * settings. It then builds the SesionCli that order works on. Local orders run at once; those that
 * ask the service log in first and have signal handling around them. Each step that fails returns
 * its status directly, so later steps may count on the earlier ones.
 */
#include "cli/Programa.h"

#include <algorithm>
#include <iostream>
#include <memory>
#include <optional>
#include <vector>

#include "arranque/Opciones.h"
#include "cli/ComandoBuscar.h"
#include "cli/ComandoDescargar.h"
#include "cli/ComandoExportar.h"
#include "cli/ComandoHistoricos.h"
#include "cli/ComandoImprimir.h"
#include "cli/ComandoIndexar.h"
#include "cli/ComandoLogin.h"
#include "cli/ComandoVerificar.h"
#include "cli/RegistroPeticiones.h"
#include "cli/SesionCli.h"
#include "plataforma/Interrupciones.h"
#include "plataforma/TransporteCurl.h"
#include "plataforma/Version.h"

namespace orvendal {

using namespace arranque;

namespace {

// The help's footer is made from this table, so a new exit status shows there only once it has an
// entry here.
const std::vector<std::pair<int, std::string>> kSalidas = {
    {kListo, "todo hecho"},
    {kConFallos, "hecho, pero fallaron algunos elementos (listados en la salida de errores)"},
    {kUsoIncorrecto, "uso incorrecto, un ajuste rechazado o ning\u00fan servicio configurado"},
    {kLoginRechazado, "inicio de sesi\u00f3n rechazado"},
    {kSinServicio, "no se pudo conectar con el servicio"},
};

// The subcommands, in the order the help lists them.
std::vector<std::unique_ptr<Orden>> ordenes() {
    // The list owns the orders; a new subcommand needs only its line here to be registered, parsed
    // and run.
    std::vector<std::unique_ptr<Orden>> lista;
    lista.push_back(std::make_unique<ComandoLogin>());
    lista.push_back(std::make_unique<ComandoDescargar>());
    lista.push_back(std::make_unique<ComandoHistoricos>());
    lista.push_back(std::make_unique<ComandoVerificar>());
    lista.push_back(std::make_unique<ComandoIndexar>());
    lista.push_back(std::make_unique<ComandoBuscar>());
    lista.push_back(std::make_unique<ComandoExportar>());
    lista.push_back(std::make_unique<ComandoImprimir>());
    return lista;
}

// The program's own options, which every subcommand shares (the version, the settings, quiet and
// verbose), and the help's footer.
struct OpcionesComunes {
    OpcionesAjustes ajustes;
    bool silencioso = false;
    bool detallado = false;

    void agregar(CLI::App& app) {
        app.set_version_flag("--version", std::string("orvendal-cli ").append(versionPrograma()),
                             "Muestra la versi\u00f3n y termina");
        // ejecutarCli dereferences its search for the chosen order without testing for the end of
        // the list, so this requirement has to stay.
        app.require_subcommand(1);
        app.footer(textoAjustes() +
                   "  La contrase\u00f1a se toma de ORVENDAL_CLAVE, o se pide sin eco en una terminal, o se lee\n"
                   "  como una l\u00ednea de la entrada est\u00e1ndar.\n\n" +
                   textoSalidas(kSalidas));
        ajustes.agregar(app);
        app.add_flag("-q,--silencioso", silencioso, "No muestra el avance");
        app.add_flag("-v,--detallado", detallado,
                     "Muestra cada petici\u00f3n al servicio con su estado y su tiempo, en la salida de errores");
    }
};

// The settings `app` was given, or why they are refused (on stderr, with the status).
Resultado<Ajustes, int> resolverAjustes(CLI::App& app, OpcionesAjustes& opciones, const Orden& orden) {
    if (auto leidos = opciones.leerArchivos(app); !leidos) {
        std::cerr << leidos.error().que << ": " << leidos.error().motivo << "\n";
        return kUsoIncorrecto;
    }
    // Orders that work on the archive alone, such as verificar or indexar, run with no service
    // configured.
    if (orden.conServicio() && !opciones.servicioDado()) {
        std::cerr << mensajeSinServicio() << "\n";
        return kUsoIncorrecto;
    }
    auto ajustes = opciones.resolver();
    if (!ajustes) {
        std::cerr << ajustes.error().motivo << "\n";
        return kUsoIncorrecto;
    }
    // The settings make the value side of the Resultado; the plain statuses returned above make
    // its error side.
    return std::move(ajustes).valor();
}

}  // namespace

int ejecutarCli(int argc, char** argv) {
    CLI::App app{"Historicos Orvendal en l\u00ednea de comandos"};
    enEspanol(app);
    OpcionesComunes comunes;
    comunes.agregar(app);
    // Parsing writes into members of these objects and `orden` refers to one of them, so the list
    // has to live until the function ends.
    const auto lista = ordenes();
    for (const auto& o : lista) o->agregar(app);
    // A value here is already the exit status and nothing more is to run.
    if (auto salida = analizar(app, argc, argv)) return *salida;
    // The app asks for exactly one subcommand.
    Orden& orden = **std::find_if(lista.begin(), lista.end(), [](const auto& o) { return o->elegida(); });
    auto ajustes = resolverAjustes(app, comunes.ajustes, orden);
    if (!ajustes) return ajustes.error();

    // What asks the service stops on Ctrl-C or SIGTERM, cleans up and ends with 130 or 143. Made
    // before the transport, whose name resolution starts threads.
    std::optional<Interrupciones> interrupciones;
    // Left empty for local orders, which therefore keep the signal behaviour the process started
    // with.
    if (orden.conServicio()) interrupciones.emplace();
    SesionCli sesion(ajustes.valor(),
                     std::make_unique<TransporteCurl>(TiemposCurl{}, Autoridades{.adicionales = ajustes->certificados}),
                     std::cerr);
    const Flujo out = salidaEstandar(), err = errorEstandar();
    sesion.silencioso = comunes.silencioso;
    if (interrupciones) sesion.parada = interrupciones->parada();
    RegistroPeticiones registro(err);
    if (comunes.detallado) sesion.contexto.peticiones = &registro;
    // Past this line the order asks the service, so `interrupciones` holds a value and may be
    // dereferenced.
    if (!orden.conServicio()) return orden.ejecutar(sesion, out, err);

    if (int salida = sesion.iniciar(orden.usuario()); salida != kListo) return interrupciones->salida(salida);
    const int salida = orden.ejecutar(sesion, out, err);
    // Only an order that can be stopped has its status replaced after a signal; for the others,
    // such as login, the status of their own work stands.
    return orden.detenible() ? interrupciones->salida(salida) : salida;
}

}  // namespace orvendal
