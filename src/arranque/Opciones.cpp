/*
 * Declares the settings as CLI11 options and turns what was gathered into a checked Ajustes. The
 * options write straight into dados_ or, for two paths, into plain strings that resolver converts
 * later. The calls go in order: agregar, the parsing of the arguments, leerArchivos where the
 * settings files are wanted, then resolver. The texts at the end tell the user where a setting can
 * be given.
 */
#include "arranque/Opciones.h"

#include <cstdlib>

#include "arranque/ArchivoAjustes.h"
#include "plataforma/Carpetas.h"
#include "plataforma/Rutas.h"
#include "plataforma/TransporteCurl.h"
#include "plataforma/Url.h"
#include "servicio/ClienteServicio.h"

namespace orvendal::arranque {

std::filesystem::path archivoPorDefecto() { return archivoPredeterminado(); }

void OpcionesAjustes::agregar(CLI::App& app) {
    // The pointer is kept so that servicioDado can ask for its count. The option belongs to `app`,
    // which must therefore outlive the calls to servicioDado.
    servicio_ = app.add_option("--servicio", dados_.origenServicio,
                               "Origen del servicio (https://..., o http:// en este equipo)")
                    ->envname("ORVENDAL_SERVICIO");
    // Bound to a string and not to dados_, because resolver converts it from UTF-8 and must be
    // able to tell an empty value.
    app.add_option("--archivo", archivo_,
                   std::string("Carpeta ra\u00edz de los hist\u00f3ricos (por defecto ")
                       .append(textoArchivoPredeterminado())
                       .append(")"))
        ->envname("ORVENDAL_ARCHIVO");
    // The check also applies to lines of the settings files, as aplicarAjustes runs them through
    // this same option: "pausa-ms = 60001" is refused there too.
    app.add_option("--pausa-ms", dados_.pausaMs, "Pausa tras cada archivo descargado, en ms (de 0 a 60000)")
        ->envname("ORVENDAL_PAUSA_MS")
        ->check(enteroEntre(0, 60000));
    app.add_option("--comando-imprimir", dados_.comandoImprimir,
                   "Programa que imprime una p\u00e1gina guardada (recibe su ruta al final)")
        ->envname("ORVENDAL_COMANDO_IMPRIMIR");
    app.add_option("--comando-abrir", dados_.comandoAbrir,
                   "Programa que abre una p\u00e1gina guardada (recibe su ruta al final)")
        ->envname("ORVENDAL_COMANDO_ABRIR");
    app.add_option("--impresora", dados_.impresora, "Impresora (destino de CUPS); por defecto, la predeterminada")
        ->envname("ORVENDAL_IMPRESORA");
    app.add_option("--papel", dados_.papel, "Papel: carta, oficio (8.5 x 13 in) o a4; por defecto, el de la impresora")
        ->envname("ORVENDAL_PAPEL")
        ->check(unoDe({"carta", "oficio", "a4"}));
    app.add_option("--carpeta-pdf", carpetaPdf_, "Carpeta donde Guardar PDF deja los archivos")
        ->envname("ORVENDAL_CARPETA_PDF");
    app.add_option("--certificados", dados_.certificados,
                   "Certificados PEM en los que se conf\u00eda adem\u00e1s de los del sistema")
        ->envname("ORVENDAL_CERTIFICADOS");
    app.add_option("--conexiones", dados_.conexiones,
                   "Conexiones a la vez con el servicio, de 1 (una por petici\u00f3n, por defecto) a 8")
        ->envname("ORVENDAL_CONEXIONES")
        ->check(enteroEntre(1, kMaximoConexiones));
}

// Before parsing, every count would be zero, and a file's value could not be told to be weaker
// than an argument's.
Resultado<> OpcionesAjustes::leerArchivos(CLI::App& app, const std::set<std::string>& ajenos) {
    return aplicarAjustes(app, archivosAjustes(), ajenos);
}

// A file's line counts as well, since aplicarAjustes adds it to the option as a result.
bool OpcionesAjustes::servicioDado() const { return servicioFijado_ || (servicio_ && servicio_->count() > 0); }

// Goes around the option, whose count stays as it was, hence the separate flag. Call it after
// leerArchivos: a `servicio` line read later would overwrite this origin.
void OpcionesAjustes::fijarServicio(std::string origen) {
    dados_.origenServicio = std::move(origen);
    servicioFijado_ = true;
}

// Works on a copy, so it can be called again after fijarServicio when the first origin was
// refused. The origin is checked first, so its refusal hides one about the certificates.
Resultado<Ajustes> OpcionesAjustes::resolver() const {
    auto origen = url::validarOrigen(dados_.origenServicio);
    if (!origen) return origen.error();
    if (!dados_.certificados.empty())
        if (auto c = comprobarCertificados(dados_.certificados); !c) return c.error();
    Ajustes ajustes = dados_;
    ajustes.origenServicio = origen.valor();
    // An empty root means the default one, while an empty PDF folder leaves whatever Ajustes
    // starts with.
    ajustes.archivo = archivo_.empty() ? archivoPorDefecto() : rutaDesdeUtf8(archivo_);
    if (!carpetaPdf_.empty()) ajustes.carpetaPdf = rutaDesdeUtf8(carpetaPdf_);
    // An empty command given on purpose still opens pages.
    if (ajustes.comandoAbrir.empty()) ajustes.comandoAbrir = Ajustes{}.comandoAbrir;
    return ajustes;
}

// Fixed text naming the usual locations for the platform, unlike mensajeSinServicio, which works
// out the real paths.
std::string textoAjustes() {
    return "Ajustes:\n"
           "  Cada ajuste se da con su opci\u00f3n, con su variable (la que se indica junto a ella) o\n"
#if defined(_WIN32)
           "  en un archivo de ajustes: %PROGRAMDATA%\\orvendal\\orvendal.conf (para todos los\n"
           "  usuarios) y %APPDATA%\\orvendal\\orvendal.conf. Cada l\u00ednea es \u00abclave = valor\u00bb con el\n"
#else
           "  en un archivo de ajustes: /etc/xdg/orvendal/orvendal.conf (para todos los usuarios; o\n"
           "  en cada carpeta de $XDG_CONFIG_DIRS) y $XDG_CONFIG_HOME/orvendal/orvendal.conf (por\n"
           "  defecto ~/.config/orvendal/orvendal.conf). Cada l\u00ednea es \u00abclave = valor\u00bb con el\n"
#endif
           "  nombre largo de la opci\u00f3n como clave (servicio = https://...); las l\u00edneas vac\u00edas y\n"
           "  las que empiezan con # no cuentan. Gana la opci\u00f3n, luego la variable, el archivo\n"
           "  del usuario y el del sistema. La contrase\u00f1a nunca va en un archivo.\n";
}

std::string mensajeSinServicio() {
    std::string texto =
        "No hay ning\u00fan servicio configurado.\n"
        "Ind\u00edquelo con --servicio https://..., con la variable ORVENDAL_SERVICIO o con la l\u00ednea\n"
        "\u00abservicio = https://...\u00bb en ";
    texto.append(utf8DeRuta(archivoUsuario())).append(" (para todos los usuarios, en ");
    // Names just the most important system file. front() needs archivosSistema to return at least
    // one path.
    return texto.append(utf8DeRuta(archivosSistema().front())).append(").");
}

}  // namespace orvendal::arranque
