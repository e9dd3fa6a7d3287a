/*
 * Reads `clave = valor` settings files, puts their values beneath what the arguments and the
 * environment gave, and rewrites one key in such a file. archivosAjustes fixes the reading order,
 * leerAjustes turns a file into numbered lines, and aplicarAjustes feeds those lines to the CLI11
 * options. The arguments must be parsed before that last step, because an option's count is how it
 * knows a value was already given. guardarAjuste works on the raw text instead, so comments and
 * unrelated keys survive a rewrite.
 */
#include "arranque/ArchivoAjustes.h"

#include <map>

#include "arranque/Convenciones.h"
#include "plataforma/Archivos.h"
#include "plataforma/Carpetas.h"
#include "plataforma/Rutas.h"

namespace orvendal::arranque {
namespace {

namespace fs = std::filesystem;

std::string_view sinBlancos(std::string_view s) {
    const auto inicio = s.find_first_not_of(" \t");
    if (inicio == std::string_view::npos) return {};
    // A last non-blank is sure to exist, since inicio found one. For " x " both positions are 1,
    // which gives a length of 1.
    return s.substr(inicio, s.find_last_not_of(" \t") - inicio + 1);
}

// The option of a setting: the first long name without its dashes.
std::string claveDe(const CLI::Option& opcion) {
    const auto& largos = opcion.get_lnames();
    return largos.empty() ? std::string() : largos.front();
}

Fallo enLinea(const LineaAjuste& l, std::string motivo) {
    return Fallo{utf8DeRuta(l.archivo).append(":").append(std::to_string(l.numero)), std::move(motivo)};
}

// Where a line for `clave` is, when the line is one.
bool esLineaDe(std::string_view linea, std::string_view clave) {
    // A commented-out "# clave = x" does not count as the key's line, so guardarAjuste keeps it as
    // it is.
    linea = sinBlancos(linea);
    if (linea.empty() || linea.front() == '#') return false;
    const auto igual = linea.find('=');
    return igual != std::string_view::npos && sinBlancos(linea.substr(0, igual)) == clave;
}

}  // namespace

fs::path archivoUsuario() { return carpetaAjustesUsuario() / "orvendal" / "orvendal.conf"; }

std::vector<fs::path> archivosSistema() {
    std::vector<fs::path> archivos;
    for (const fs::path& carpeta : carpetasAjustesSistema()) archivos.push_back(carpeta / "orvendal" / "orvendal.conf");
    return archivos;
}

std::vector<fs::path> archivosAjustes() {
    auto sistema = archivosSistema();
    // Reversed because later files win: with system folders A and B, A the more important, the
    // order is B, A, user.
    std::vector<fs::path> orden(sistema.rbegin(), sistema.rend());
    orden.push_back(archivoUsuario());
    return orden;
}

Resultado<std::vector<LineaAjuste>> leerAjustes(const fs::path& archivo) {
    // A folder this user may not look into holds no file of theirs: as if there were none.
    auto hay = archivos::existe(archivo);
    if (!hay || !hay.valor()) return std::vector<LineaAjuste>{};
    auto bytes = archivos::leer(archivo);
    if (!bytes) return Fallo{utf8DeRuta(archivo), bytes.error().motivo};
    std::string_view texto = bytes.valor();
    if (texto.starts_with("\xEF\xBB\xBF")) texto.remove_prefix(3);
    std::vector<LineaAjuste> lineas;
    // The number advances on skipped lines too, so it matches what an editor shows. A final
    // newline leaves nothing behind it and adds no extra line.
    for (int numero = 1; !texto.empty(); ++numero) {
        const auto fin = texto.find('\n');
        std::string_view linea = texto.substr(0, fin);
        texto.remove_prefix(fin == std::string_view::npos ? texto.size() : fin + 1);
        if (linea.ends_with('\r')) linea.remove_suffix(1);
        linea = sinBlancos(linea);
        if (linea.empty() || linea.front() == '#') continue;
        LineaAjuste l;
        l.archivo = archivo;
        l.numero = numero;
        // Only the first "=" splits, so "comando-abrir = ver --modo=1" gives the value "ver
        // --modo=1".
        const auto igual = linea.find('=');
        if (igual == std::string_view::npos)
            return enLinea(l, "falta el signo \u00ab=\u00bb (cada l\u00ednea es \u00abclave = valor\u00bb)");
        l.clave = sinBlancos(linea.substr(0, igual));
        l.valor = sinBlancos(linea.substr(igual + 1));
        if (l.clave.empty()) return enLinea(l, "falta la clave antes del \u00ab=\u00bb");
        if (l.valor.empty()) return enLinea(l, "falta el valor de \u00ab" + l.clave + "\u00bb");
        lineas.push_back(std::move(l));
    }
    return lineas;
}

// Must pick options by the same test as aplicarAjustes, so that one program's result can serve as
// another's `ajenos`.
std::set<std::string> clavesAjustes(const CLI::App& app) {
    std::set<std::string> claves;
    for (const CLI::Option* o : app.get_options())
        if (!o->get_envname().empty() && !claveDe(*o).empty()) claves.insert(claveDe(*o));
    return claves;
}

Resultado<> aplicarAjustes(CLI::App& app, const std::vector<fs::path>& archivos, const std::set<std::string>& ajenos) {
    std::map<std::string, CLI::Option*> ajustes;
    for (CLI::Option* o : app.get_options())
        if (!o->get_envname().empty() && !claveDe(*o).empty()) ajustes[claveDe(*o)] = o;

    // Every file is read and every key recognised before an option is touched, so an unknown key
    // in the last file leaves the options unchanged. Within an option the lines stay in reading
    // order.
    std::map<CLI::Option*, std::vector<LineaAjuste>> porAjuste;
    for (const fs::path& archivo : archivos) {
        auto lineas = leerAjustes(archivo);
        if (!lineas) return lineas.error();
        for (auto& l : lineas.valor()) {
            if (auto a = ajustes.find(l.clave); a != ajustes.end()) {
                porAjuste[a->second].push_back(std::move(l));
                continue;
            }
            if (ajenos.contains(l.clave)) continue;
            if (l.clave == "clave" || l.clave == "contrase\u00f1a")
                return enLinea(l, "la contrase\u00f1a no se guarda en un archivo; se lee de ORVENDAL_CLAVE o se pide");
            std::string lista;
            for (const auto& [clave, _] : ajustes) lista += (lista.empty() ? "" : ", ") + clave;
            return enLinea(l, "ajuste desconocido \u00ab" + l.clave + "\u00bb; los ajustes son: " + lista);
        }
    }
    for (auto& [opcion, lineas] : porAjuste) {
        // Read before the loop, which changes the count. A value from the variable counts here as
        // one from the arguments does, because CLI11 adds both as results.
        const bool dado = opcion->count() > 0;
        const auto anteriores = opcion->results();
        for (const LineaAjuste& l : lineas) {
            // Results pile up in an option and a single-valued one refuses two, so each line
            // starts from none. run_callback then checks the value and stores it in the bound
            // variable; the last line's value is the one that stays.
            opcion->clear();
            opcion->add_result(l.valor);
            try {
                opcion->run_callback();
            } catch (const CLI::Error& e) {
                std::string motivo = traducir(e);
                // "--pausa-ms debe ser..." reads as "pausa-ms debe ser..." beside the file's key.
                if (motivo.starts_with("--" + l.clave)) motivo.erase(0, 2);
                return enLinea(l, motivo);
            }
        }
        // The file's lines were tried only to check them. The earlier results go back in, and the
        // callback must run again because the bound variable still holds the last line's value.
        if (dado) {
            opcion->clear();
            for (const auto& r : anteriores) opcion->add_result(r);
            opcion->run_callback();
        }
    }
    return {};
}

Resultado<> guardarAjuste(const fs::path& archivo, std::string_view clave, std::string_view valor) {
    std::string nuevo;
    bool puesta = false;
    const std::string linea = std::string(clave).append(" = ").append(valor).append("\n");
    if (auto hay = archivos::existe(archivo); hay && hay.valor()) {
        auto bytes = archivos::leer(archivo);
        if (!bytes) return bytes.error();
        std::string_view texto = bytes.valor();
        while (!texto.empty()) {
            const auto fin = texto.find('\n');
            const std::string_view actual = texto.substr(0, fin);
            texto.remove_prefix(fin == std::string_view::npos ? texto.size() : fin + 1);
            if (!esLineaDe(actual, clave)) {
                nuevo.append(actual).append("\n");
            } else if (!puesta) {
                // The new line takes the place of the first match and later matches are dropped.
                // The last line for a key wins on reading, so a duplicate left below would
                // override the new value.
                nuevo += linea;
                puesta = true;
            }
        }
    }
    if (!puesta) nuevo += linea;
    std::vector<fs::path> faltan;
    // Collects the missing folders from the deepest up. A root is its own parent, so without the
    // break a root that does not exist would keep this loop going forever.
    for (fs::path c = archivo.parent_path(); !c.empty() && !fs::exists(c); c = c.parent_path()) {
        faltan.push_back(c);
        if (c == c.parent_path()) break;
    }
    // Walked backwards to make each parent before its child.
    for (auto c = faltan.rbegin(); c != faltan.rend(); ++c)
        if (auto hecha = archivos::crearCarpeta(*c); !hecha) return hecha.error();
    archivos::ArchivoTemporal temporal(archivo);
    if (auto escrito = temporal.escribir(nuevo); !escrito) return escrito.error();
    return temporal.confirmar();
}

}  // namespace orvendal::arranque
