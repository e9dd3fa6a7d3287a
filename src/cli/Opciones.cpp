/*
 * Declares the settings as command line options and turns the values into Ajustes. agregarOpciones
 * must run before the parsing and resolver after it, both on the same OpcionesAjustes, which
 * carries the values between them.
 */
#include "cli/Opciones.h"

#include <cstdlib>

#include "platform/Url.h"

namespace orvendal {
namespace {

// An unset or empty HOME gives "./Orvendal", relative to the working directory.
std::string archivoPorDefecto() {
    const char* casa = std::getenv("HOME");
    return std::string(casa && *casa ? casa : ".") + "/Orvendal";
}

}  // namespace

// CLI11 keeps references to the fields of `o`, so it must outlive the parsing.
void agregarOpciones(CLI::App& app, OpcionesAjustes& o) {
    app.add_option("--servicio", o.servicio, "Origen del servicio (https://..., o http:// en este equipo)")
        ->envname("ORVENDAL_SERVICIO");
    app.add_option("--archivo", o.archivo, "Carpeta raiz de los historicos (por defecto $HOME/Orvendal)")
        ->envname("ORVENDAL_ARCHIVO");
    app.add_option("--pausa-ms", o.pausaMs, "Pausa tras cada archivo descargado, en ms")
        ->envname("ORVENDAL_PAUSA_MS")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--comando-imprimir", o.comandoImprimir,
                   "Programa que imprime una pagina guardada (recibe su ruta al final)")
        ->envname("ORVENDAL_COMANDO_IMPRIMIR");
    app.add_option("--comando-abrir", o.comandoAbrir, "Programa que abre una pagina guardada (recibe su ruta al final)")
        ->envname("ORVENDAL_COMANDO_ABRIR");
}

// A returned value is a refusal. The origin is tested before anything is written, so a refusal
// leaves `ajustes` untouched.
std::optional<std::string> resolver(const OpcionesAjustes& o, Ajustes& ajustes) {
    if (auto rechazo = url::rechazoDeOrigen(o.servicio)) return rechazo;
    ajustes.origenServicio = url::sinBarraFinal(o.servicio);
    ajustes.archivo = o.archivo.empty() ? archivoPorDefecto() : o.archivo;
    ajustes.pausaMs = o.pausaMs;
    ajustes.comandoImprimir = o.comandoImprimir;
    ajustes.comandoAbrir = o.comandoAbrir.empty() ? "xdg-open" : o.comandoAbrir;
    return std::nullopt;
}

}  // namespace orvendal
