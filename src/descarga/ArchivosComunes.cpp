/*
 * Fetches what the historic's pages share, in three batches handed to the client one after
 * another. In each, one function says what to ask for item i and another receives its answers; a
 * file that debeDescargar turns down is not asked for. Scripts and images succeed or fail one by
 * one, while the school's values are gathered into a single script file that is written only when
 * every value arrived.
 */
#include "descarga/ArchivosComunes.h"

#include "descarga/Etapa.h"
#include "plataforma/Texto.h"

namespace orvendal {

std::string escaparJs(std::string_view valor) {
    std::string salida;
    for (char c : valor) {
        // The backslash needs escaping as much as the quote: a value ending in one would otherwise
        // escape the closing quote and run on into the rest of the script. `El "Sol"` gives `El
        // \"Sol\"`, and `a\` gives `a\\`. Line breaks pass through, so the caller removes them
        // first.
        if (c == '\\' || c == '"') salida += '\\';
        salida += c;
    }
    return salida;
}

void descargarArchivosComunes(Tarea& t, const std::filesystem::path& archivos) {
    namespace fs = std::filesystem;
    Seguimiento& s = t.seguimiento();
    const std::string& origen = t.origen();
    for (const char* c : {carpeta::kJscript, carpeta::kConfig, carpeta::kImages}) prepararCarpeta(t, archivos / c);

    // Three parts; the bar counts the scripts and the configuration.
    s.etapa(etapas::kComunes, "Descargando Scripts", 2);
    s.parte(1, "Descargando Scripts");
    const char* const scripts[] = {"jquery.tools.min.js", "jquery.tablesorter.min.js"};
    auto rutaScript = [&](std::size_t i) { return archivos / carpeta::kJscript / scripts[i]; };
    t.cliente().encargar({std::size(scripts),
                          [&](std::size_t i) -> std::optional<Encargo> {
                              // With nullopt nothing is asked and `hechas` comes empty for this
                              // index, which is why the delivery tests it before taking the first
                              // answer.
                              if (!t.debeDescargar(rutaScript(i))) return std::nullopt;
                              return Encargo{origen + "/jscript/" + scripts[i], ""};
                          },
                          {},
                          [&](std::size_t i, std::vector<Respuesta>& hechas) {
                              // Stored as it came, as pages are, and kept from before when it failed or came blank.
                              if (!hechas.empty())
                                  (void)guardarPagina(t, hechas.front(), {}, BloqueScripts::ninguno, rutaScript(i));
                          }});

    s.parte(2, "Descargando Configuracion");
    struct Linea {
        const char* variable;
        const char* campo;
    };
    // `variable` is the name the pages' script sees and `campo` the one the service is asked for:
    // the first row sends campo=RECTOR and writes `var rector = "...";`.
    const Linea lineas[] = {{"rector", "RECTOR"},       {"secretaria", "SECRETARIA"}, {"slogan", "SLOGAN"},
                            {"micolegio", "MICOLEGIO"}, {"direccion", "DIRECCION"},   {"telefono", "TELEFONO"},
                            {"cdane", "CDANE"}};
    const fs::path rutaConfiguracion = t.carpetaHistorico() / "configuracion.txt";
    // Decided once and used twice: it makes the batch empty, and later it keeps the still empty
    // `configuracion` from being written over the file already there.
    const bool pedirConfiguracion = t.debeDescargar(rutaConfiguracion);
    std::string configuracion;
    std::optional<std::string> fallida;
    t.cliente().encargar(
        {pedirConfiguracion ? std::size(lineas) : 0,
         [&](std::size_t i) -> std::optional<Encargo> {
             return Encargo{origen + "/querys/quorvexo/tomarValor.php",
                            "idcolegio=" + t.sesion().idColegio + "&campo=" + lineas[i].campo + "&acutes=SI"};
         },
         {},
         [&](std::size_t i, std::vector<Respuesta>& hechas) {
             const Respuesta& r = hechas.front();
             // Only the first failure is kept, as one is enough to give up the file and the note
             // has room for one reason.
             if (r.fallo && !fallida) fallida = r.direccion + ": " + r.fallo->motivo;
             // Escaping comes last, on the text already trimmed and free of line breaks, so each
             // value stays on one line inside its quotes.
             configuracion += std::string("var ") + lineas[i].variable + " = \"" +
                              escaparJs(texto::quitarSaltos(texto::recortarEspacios(r.texto))) + "\";\r\n";
         }});
    // One value missing would leave the school's data wrong on every page: the earlier file stays.
    if (fallida)
        t.anotar(Fallo{rutaConfiguracion.string(), *fallida}, rutaConfiguracion);
    else if (pedirConfiguracion)
        (void)t.guardarTexto(configuracion, rutaConfiguracion);

    s.parte(3, "Descargando Logotipos");
    const std::string colegio = t.imagenesColegio();
    // Each address goes with its file name because the school's own pictures and the service's
    // common ones come from different places but end up in the same folder.
    const std::pair<std::string, const char*> imagenes[] = {
        {colegio + "logo.png", "logo.png"},
        {origen + "/images/default-avatar.png", "default-avatar.png"},
        {origen + "/images/bg.gif", "bg.gif"},
        {origen + "/images/asc.gif", "asc.gif"},
        {origen + "/images/desc.gif", "desc.gif"},
        {origen + "/images/promovido.png", "promovido.png"},
        {origen + "/images/reprobado.png", "reprobado.png"},
        {colegio + "rector.png", "rector.png"},
    };
    auto rutaImagen = [&](std::size_t i) { return archivos / carpeta::kImages / imagenes[i].second; };
    t.cliente().encargar({std::size(imagenes),
                          [&](std::size_t i) -> std::optional<Encargo> {
                              if (!t.debeDescargar(rutaImagen(i))) return std::nullopt;
                              // The last field is the file the image goes to, so the delivery has
                              // no body to store and only notes the outcome against the same path.
                              return Encargo{imagenes[i].first, {}, false, {}, rutaImagen(i)};
                          },
                          {},
                          [&](std::size_t i, std::vector<Respuesta>& hechas) {
                              if (!hechas.empty()) t.anotar(hechas.front().resultado(), rutaImagen(i));
                          }});
}

}  // namespace orvendal
