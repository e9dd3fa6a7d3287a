/*
 * Checks a historic, in a folder or a zip, against the references of its own pages and the
 * manifest of its record, and words the findings as lines of text. verificar() picks
 * verificarHistorico() or verificarZip(); each fills a Contenido with digests, references and the
 * record's text, from which analizar() makes the Verificacion. estado() then folds its lists into
 * one state. estadoRapido() gives a state without opening pages or computing digests, from the
 * record and the files' sizes and times.
 */
#include "historico/Verificacion.h"

#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "historico/CarpetaHistorico.h"
#include "historico/Referencias.h"
#include "plataforma/Archivos.h"
#include "plataforma/Cerrojo.h"
#include "plataforma/Html.h"
#include "plataforma/Resumen.h"
#include "plataforma/Rutas.h"
#include "plataforma/Zip.h"

namespace orvendal {
namespace {

namespace fs = std::filesystem;

struct ArchivoVisto {
    std::uintmax_t tamano = 0;
    std::string sha256;
};

struct PaginaVista {
    std::string ruta;
    // As written in the page; analizar() resolves them.
    std::vector<std::string> referencias;
};

// What one pass over a historic's files gathered, by paths relative to the historic.
struct Contenido {
    std::map<std::string, ArchivoVisto> archivos;
    std::vector<PaginaVista> paginas;
    // Empty when there is no record or it could not be read.
    std::optional<std::string> registro;
};

// Letter case does not matter for ASCII, so "INDEX.HTM" is a page. A dot in a folder's name does
// no harm: "a.b/c" gives "b/c", which matches nothing.
bool esPagina(std::string_view ruta) {
    auto punto = ruta.rfind('.');
    if (punto == std::string_view::npos) return false;
    std::string ext(ruta.substr(punto + 1));
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return ext == "html" || ext == "htm";
}

std::vector<std::string> referenciasDe(std::string_view bytes) {
    auto doc = html::Documento::leer(bytes);
    // A page that cannot be parsed still counts as a page, with no references.
    if (!doc) return {};
    return doc->referencias();
}

// One file as it is met: its digest, and its references when it is a page.
void mirar(Contenido& c, const std::string& ruta, std::string_view bytes) {
    c.archivos[ruta] = {bytes.size(), resumen::sha256(bytes)};
    if (esPagina(ruta)) c.paginas.push_back({ruta, referenciasDe(bytes)});
}

// `indice` gives the place of each destination in `lista`, so each list needs an index of its own.
// Comparing with the last page alone is enough to name a page once, because analizar() finishes
// one page before the next.
void agregarA(std::vector<ReferenciaRota>& lista, std::map<std::string, std::size_t>& indice,
              const std::string& destino, const std::string& pagina) {
    auto [it, nuevo] = indice.try_emplace(destino, lista.size());
    if (nuevo) lista.push_back({destino, {}});
    auto& paginas = lista[it->second].paginas;
    if (paginas.empty() || paginas.back() != pagina) paginas.push_back(pagina);
}

Verificacion analizar(Verificacion v, const Contenido& c) {
    v.archivos = static_cast<int>(c.archivos.size());
    v.paginas = static_cast<int>(c.paginas.size());
    // Every folder that holds a file, at whatever depth: "a/b/c.html" adds "a/b" and then "a". A
    // folder already there ends the climb, since those above it went in with it. References to
    // these folders are not missing files.
    std::unordered_set<std::string> carpetas;
    for (const auto& [ruta, a] : c.archivos)
        for (auto barra = ruta.rfind('/'); barra != std::string::npos && barra > 0; barra = ruta.rfind('/', barra - 1))
            if (!carpetas.insert(ruta.substr(0, barra)).second) break;

    std::map<std::string, std::size_t> iFaltan, iVacios, iFuera, iServicio;
    const std::string infoAlumnos = std::string(carpeta::kArchivos) + "/" + carpeta::kInfoAlumnos + "/";
    for (const auto& p : c.paginas) {
        for (const auto& ref : p.referencias) {
            // Needs v.nombre, which both callers set before: a path that goes out and comes back
            // by the historic's name is resolved as inside.
            const Destino d = resolverReferencia(p.ruta, ref, v.nombre);
            if (d.tipo == Destino::Tipo::ninguno) continue;
            ++v.referencias;
            // Tested before the general case, which would list these network addresses as outside
            // the historic.
            if (d.tipo == Destino::Tipo::externa && p.ruta.starts_with(infoAlumnos)) {
                agregarA(v.delServicio, iServicio, ref, p.ruta);
            } else if (d.tipo != Destino::Tipo::archivo) {
                // Outside references are grouped as written, while those to files are grouped by
                // resolved path, so that two spellings of one file make one entry.
                agregarA(v.fuera, iFuera, ref, p.ruta);
            } else if (auto a = c.archivos.find(d.ruta); a != c.archivos.end()) {
                if (a->second.tamano == 0) agregarA(v.vacios, iVacios, d.ruta, p.ruta);
            } else if (!carpetas.contains(d.ruta)) {
                agregarA(v.faltantes, iFaltan, d.ruta, p.ruta);
            }
        }
    }

    if (c.registro) {
        // A record that does not parse leaves conRegistro false, as if there were none, and the
        // checks of references still stand.
        auto registro = leerRegistroTexto(*c.registro);
        if (registro) {
            v.conRegistro = true;
            v.fallidos = registro->fallidos;
            for (const auto& [ruta, huella] : registro->manifiesto) {
                auto a = c.archivos.find(ruta);
                if (a == c.archivos.end())
                    v.desaparecidos.push_back(ruta);
                else if (a->second.sha256 != huella.sha256)
                    v.modificados.push_back(ruta);
            }
            // The other direction: files that are there and that the manifest does not name. They
            // are only counted.
            for (const auto& [ruta, a] : c.archivos)
                if (!registro->manifiesto.contains(ruta)) ++v.sinRegistrar;
        }
    }
    return v;
}

std::string nombreDeZip(const fs::path& zip) { return zip.stem().string(); }

}  // namespace

std::string EstadoHistorico::texto() const {
    if (ocupado) return "en uso";
    if (ilegible) return "ilegible";
    std::string t;
    // Both may apply, as in "faltan 3, modificado". The lack of a record is told only when there
    // is nothing worse to say.
    if (faltan > 0) t = "faltan " + std::to_string(faltan);
    if (modificado) t += t.empty() ? "modificado" : ", modificado";
    if (!t.empty()) return t;
    return sinRegistro ? "sin registro" : "completo";
}

EstadoHistorico Verificacion::estado() const {
    EstadoHistorico e;
    e.ocupado = ocupado;
    e.ilegible = ilegible.has_value();
    e.sinRegistro = !conRegistro;
    e.modificado = !modificados.empty();
    // One count of distinct things: a file both failed and missing is one.
    std::set<std::string> faltan;
    for (const auto* lista : {&faltantes, &vacios})
        for (const auto& r : *lista) faltan.insert(r.destino);
    // The newline in front keeps an address apart from the relative paths in the same set. A
    // failure without a path goes in the same way below, so an address both failed and found
    // outside counts once.
    for (const auto& r : fuera) faltan.insert("\n" + r.destino);
    for (const auto& d : desaparecidos) faltan.insert(d);
    for (const auto& f : fallidos) faltan.insert(f.ruta.empty() ? "\n" + f.que : f.ruta);
    e.faltan = static_cast<int>(faltan.size());
    return e;
}

bool historicoOcupado(const fs::path& historico) { return archivos::Cerrojo::ocupadaPorOtro(historico); }

Verificacion verificarHistorico(const fs::path& historico) {
    Verificacion v;
    v.historico = historico;
    v.nombre = historico.filename().string();
    // Asked before anything is read: a historic in the middle of a run would show files as missing
    // that are still to come.
    if (historicoOcupado(historico)) {
        v.ocupado = true;
        return v;
    }
    std::error_code ec;
    if (!fs::is_directory(historico, ec)) {
        v.ilegible = Fallo{historico.string(), ec ? ec.message() : "no es una carpeta de historico"};
        return v;
    }
    Contenido c;
    auto recorrido = recorrerHistorico(historico, [&](const std::string& relativa, const fs::path& ruta) {
        // A page is read whole, for its digest and its references from the same bytes; other files
        // need only the digest. One that cannot be read is left out, so analizar() treats it as
        // not there.
        if (esPagina(relativa)) {
            auto bytes = archivos::leer(ruta);
            if (bytes) mirar(c, relativa, bytes.valor());
        } else if (auto r = resumen::sha256Archivo(ruta)) {
            c.archivos[relativa] = {r->tamano, r->sha256};
        }
    });
    if (!recorrido) {
        v.ilegible = recorrido.error();
        return v;
    }
    // The walk passes over the program's own folder, so the record is read apart.
    if (auto registro = archivos::leer(rutaRegistro(historico))) c.registro = std::move(registro).valor();
    return analizar(std::move(v), c);
}

Verificacion verificarZip(const fs::path& zip) {
    Verificacion v;
    v.historico = zip;
    // Read under their names as stored; the historic's folder is their common first folder.
    std::vector<std::pair<std::string, ArchivoVisto>> vistos;
    std::vector<PaginaVista> paginas;
    std::map<std::string, std::string> registros;
    auto leido = zip::leerZip(zip, [&](const zip::EntradaZip& e, std::string_view bytes) {
        std::string nombre = e.nombre;
        while (nombre.starts_with("./")) nombre.erase(0, 2);
        vistos.push_back({nombre, {bytes.size(), resumen::sha256(bytes)}});
        if (esPagina(nombre)) paginas.push_back({nombre, referenciasDe(bytes)});
        // Which record is the historic's depends on the common folder, known only after the last
        // entry, so each candidate is kept under its name until then.
        if (nombre.ends_with(std::string("/") + archivos::kCarpetaPropia + "/" + kArchivoRegistro) ||
            nombre == std::string(archivos::kCarpetaPropia) + "/" + kArchivoRegistro)
            registros[nombre] = std::string(bytes);
    });
    if (!leido) {
        v.ilegible = leido.error();
        return v;
    }
    // Entries "H/index.html" and "H/archivos/x.jpg" give "H/". One entry outside it, such as
    // "nota.txt", clears it, and then names are taken as they are and the historic is named after
    // the zip.
    std::string prefijo;
    if (!vistos.empty()) {
        const std::string& primero = vistos.front().first;
        if (auto barra = primero.find('/'); barra != std::string::npos) prefijo = primero.substr(0, barra + 1);
        for (const auto& [nombre, a] : vistos)
            if (!nombre.starts_with(prefijo)) prefijo.clear();
    }
    v.nombre = prefijo.empty() ? nombreDeZip(zip) : prefijo.substr(0, prefijo.size() - 1);
    Contenido c;
    for (auto& [nombre, a] : vistos) {
        std::string relativa = nombre.substr(prefijo.size());
        // The folder walk leaves out the program's own files, so they are left out here too;
        // otherwise the record itself would count as not registered.
        if (!esPropio(relativa)) c.archivos[relativa] = a;
    }
    for (auto& p : paginas) {
        std::string relativa = p.ruta.substr(prefijo.size());
        if (!esPropio(relativa)) c.paginas.push_back({relativa, std::move(p.referencias)});
    }
    if (auto r = registros.find(prefijo + archivos::kCarpetaPropia + "/" + kArchivoRegistro); r != registros.end())
        c.registro = r->second;
    return analizar(std::move(v), c);
}

Verificacion verificar(const fs::path& historicoOZip) {
    std::error_code ec;
    std::string ext = historicoOZip.extension().string();
    for (char& ch : ext)
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    // A folder whose name ends in ".zip" is still checked as a folder.
    if (ext == ".zip" && !fs::is_directory(historicoOZip, ec)) return verificarZip(historicoOZip);
    return verificarHistorico(historicoOZip);
}

EstadoHistorico estadoRapido(const fs::path& historico) {
    EstadoHistorico e;
    if (historicoOcupado(historico)) {
        e.ocupado = true;
        return e;
    }
    auto registro = leerRegistro(historico);
    if (!registro) {
        e.ilegible = true;
        return e;
    }
    if (!registro.valor()) {
        e.sinRegistro = true;
        return e;
    }
    std::set<std::string> faltan;
    // The same keys as in Verificacion::estado(), so a file that failed and is also gone counts
    // once.
    for (const auto& f : registro.valor()->fallidos) faltan.insert(f.ruta.empty() ? "\n" + f.que : f.ruta);
    for (const auto& [ruta, huella] : registro.valor()->manifiesto) {
        const auto datos = archivos::datosArchivo(historico / rutaDesdeUtf8(ruta));
        // A file of 5120 bytes that is now empty counts as missing; one that was stored empty does
        // not.
        if (!datos || (datos->tamano == 0 && huella.tamano != 0)) {
            faltan.insert(ruta);
            continue;
        }
        // A file saved again with the same bytes has a new time and shows as modified here, though
        // verificarHistorico(), which compares digests, does not list it.
        if (datos->tamano != huella.tamano || datos->modificado != huella.modificado) e.modificado = true;
    }
    e.faltan = static_cast<int>(faltan.size());
    return e;
}

namespace {

// The pages a listed item is in: up to three named, then how many more.
std::string enPaginas(const std::vector<std::string>& paginas) {
    std::string texto = " (en ";
    for (std::size_t i = 0; i < paginas.size() && i < 3; ++i) {
        if (i > 0) texto += ", ";
        texto += paginas[i];
    }
    // With five pages, three are named above and this adds that there are 2 more.
    if (paginas.size() > 3)
        texto.append(" y ").append(std::to_string(paginas.size() - 3)).append(" p\u00e1ginas m\u00e1s");
    return texto + ")";
}

void titulo(std::vector<std::string>& lineas, const char* nombre, std::size_t n) {
    lineas.push_back(std::string("  ").append(nombre).append(" (").append(std::to_string(n)).append("):"));
}

void grupo(std::vector<std::string>& lineas, const char* nombre, const std::vector<ReferenciaRota>& lista) {
    if (lista.empty()) return;
    titulo(lineas, nombre, lista.size());
    for (const auto& r : lista) lineas.push_back("    " + r.destino + enPaginas(r.paginas));
}

void grupo(std::vector<std::string>& lineas, const char* nombre, const std::vector<std::string>& lista) {
    if (lista.empty()) return;
    titulo(lineas, nombre, lista.size());
    for (const auto& r : lista) lineas.push_back("    " + r);
}

}  // namespace

// The first line is the state. For a historic in use or unreadable the lists were not filled, so
// the report ends after the reason instead of showing zeros.
std::vector<std::string> informeVerificacion(const Verificacion& v) {
    std::vector<std::string> lineas{v.historico.string().append(": ").append(v.estado().texto())};
    if (v.ocupado) {
        lineas.emplace_back("  otra ejecuci\u00f3n lo est\u00e1 escribiendo; verif\u00edquelo cuando termine");
        return lineas;
    }
    if (v.ilegible) {
        lineas.push_back("  " + v.ilegible->que + ": " + v.ilegible->motivo);
        return lineas;
    }
    lineas.push_back(std::string("  ")
                         .append(std::to_string(v.paginas))
                         .append(" p\u00e1ginas, ")
                         .append(std::to_string(v.referencias))
                         .append(" referencias, ")
                         .append(std::to_string(v.archivos))
                         .append(" archivos"));
    if (!v.conRegistro)
        lineas.emplace_back(
            "  sin registro de descarga: no se puede comparar con un manifiesto "
            "(descargar --solo-faltantes lo registra)");
    grupo(lineas, "faltan", v.faltantes);
    grupo(lineas, "vac\u00edos", v.vacios);
    grupo(lineas, "fuera del hist\u00f3rico", v.fuera);
    if (!v.fallidos.empty()) {
        titulo(lineas, "fallaron en la \u00faltima descarga", v.fallidos.size());
        // Not through grupo(), because each failure carries its own reason; one without a path
        // shows only what failed.
        for (const auto& f : v.fallidos)
            lineas.push_back(std::string("    ")
                                 .append(f.ruta.empty() ? f.que : f.ruta + ": " + f.que)
                                 .append(" (")
                                 .append(f.motivo)
                                 .append(")"));
    }
    grupo(lineas, "desaparecidos desde la descarga", v.desaparecidos);
    grupo(lineas, "modificados desde la descarga", v.modificados);
    if (v.sinRegistrar > 0)
        lineas.push_back(
            std::string("  ")
                .append(std::to_string(v.sinRegistrar))
                .append(" archivos guardados despu\u00e9s de la descarga (no est\u00e1n en el manifiesto)"));
    if (!v.delServicio.empty()) {
        // Counts pairs of address and page: one address found in 30 pages adds 30, and repeated in
        // one page adds 1. estado() does not count these.
        std::size_t n = 0;
        for (const auto& r : v.delServicio) n += r.paginas.size();
        lineas.push_back(std::string("  ").append(std::to_string(n)) +
                         " referencias al servicio en las p\u00e1ginas de informaci\u00f3n de alumnos, que las "
                         "guardan as\u00ed (no son fallos)");
    }
    return lineas;
}

}  // namespace orvendal
