#include "plataforma/Escritorio.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string_view>

#include "plataforma/Archivos.h"
#include "plataforma/Carpetas.h"
#include "plataforma/Procesos.h"

namespace orvendal {
namespace {

namespace fs = std::filesystem;

std::string variable(const char* nombre) {
    const char* valor = std::getenv(nombre);
    return valor ? valor : "";
}

std::string_view recortar(std::string_view texto) {
    const auto inicio = texto.find_first_not_of(" \t\r");
    if (inicio == std::string_view::npos) return {};
    return texto.substr(inicio, texto.find_last_not_of(" \t\r") - inicio + 1);
}

// The pieces of a list separated by `separador`, trimmed, empty ones left out.
std::vector<std::string> piezas(std::string_view lista, char separador) {
    std::vector<std::string> resultado;
    for (;;) {
        const auto corte = lista.find(separador);
        if (auto pieza = recortar(lista.substr(0, corte)); !pieza.empty()) resultado.emplace_back(pieza);
        if (corte == std::string_view::npos) return resultado;
        lista.remove_prefix(corte + 1);
    }
}

std::vector<std::string_view> lineas(std::string_view texto) {
    std::vector<std::string_view> resultado;
    for (auto fin = texto.find('\n'); !texto.empty(); fin = texto.find('\n')) {
        resultado.push_back(texto.substr(0, fin));
        texto.remove_prefix(fin == std::string_view::npos ? texto.size() : fin + 1);
    }
    return resultado;
}

// "Clave=valor" as two trimmed texts; nothing for a line that is no such pair.
std::optional<std::pair<std::string_view, std::string_view>> claveValor(std::string_view linea) {
    const auto igual = linea.find('=');
    if (igual == std::string_view::npos) return std::nullopt;
    return std::pair(recortar(linea.substr(0, igual)), recortar(linea.substr(igual + 1)));
}

// Where desktop files live, the most important first: $XDG_DATA_HOME (by default
// ~/.local/share), then each of $XDG_DATA_DIRS (by default /usr/local/share and /usr/share); relative
// values are ignored, as the base directory rules say.
std::vector<fs::path> carpetasDatos() {
    fs::path propia = variable("XDG_DATA_HOME");
    if (propia.empty() || propia.is_relative()) {
        const std::string casa = variable("HOME");
        propia = fs::path(casa.empty() ? "." : casa) / ".local" / "share";
    }
    std::vector<fs::path> carpetas{propia};
    std::string sistema = variable("XDG_DATA_DIRS");
    if (sistema.empty()) sistema = "/usr/local/share:/usr/share";
    for (const std::string& c : piezas(sistema, ':'))
        if (fs::path(c).is_absolute()) carpetas.emplace_back(c);
    return carpetas;
}

// The desktop files that a mimeapps.list or defaults.list names for text/html (a default, or an
// association a person added), those it removes aside.
std::set<std::string> lanzadoresNombrados(const std::vector<fs::path>& datos) {
    std::vector<fs::path> listas{carpetaAjustesUsuario() / "mimeapps.list"};
    for (const fs::path& c : carpetasAjustesSistema()) listas.push_back(c / "mimeapps.list");
    for (const fs::path& d : datos) {
        listas.push_back(d / "applications" / "mimeapps.list");
        listas.push_back(d / "applications" / "defaults.list");
    }
    std::set<std::string> nombres;
    for (const fs::path& lista : listas) {
        const auto texto = archivos::leer(lista);
        if (!texto) continue;
        bool quitados = false;
        for (std::string_view linea : lineas(texto.valor())) {
            if (linea.starts_with('[')) {
                quitados = linea.starts_with("[Removed Associations]");
                continue;
            }
            auto par = claveValor(linea);
            if (quitados || !par || par->first != "text/html") continue;
            for (std::string& nombre : piezas(par->second, ';')) nombres.insert(std::move(nombre));
        }
    }
    return nombres;
}

// What a desktop file's entry says of the program it starts.
struct Lanzador {
    bool usable = false;    // an application, not hidden, whose program is there
    bool abreHtml = false;  // text/html among its types
};

Lanzador leerLanzador(std::string_view texto) {
    std::string tipo, exec, tryExec, tipos;
    bool enEntrada = false, oculto = false, porDbus = false;
    for (std::string_view linea : lineas(texto)) {
        if (linea.starts_with('[')) {
            if (enEntrada) break;
            enEntrada = linea.starts_with("[Desktop Entry]");
            continue;
        }
        auto par = claveValor(linea);
        if (!enEntrada || !par) continue;
        const auto [clave, valor] = *par;
        if (clave == "Type") tipo = valor;
        if (clave == "Exec") exec = valor;
        if (clave == "TryExec") tryExec = valor;
        if (clave == "MimeType") tipos = valor;
        if (clave == "Hidden") oculto = valor == "true";
        if (clave == "DBusActivatable") porDbus = valor == "true";
    }
    Lanzador l;
    const auto palabras = partirComando(exec);
    // One activated through D-Bus may have no Exec at all.
    const bool hayPrograma = palabras.empty() ? porDbus : buscarPrograma(palabras[0]).has_value();
    l.usable = tipo == "Application" && !oculto && hayPrograma && (tryExec.empty() || buscarPrograma(tryExec));
    for (const std::string& t : piezas(tipos, ';')) l.abreHtml = l.abreHtml || t == "text/html";
    return l;
}

// Whether a desktop file that the desktop's opener consults opens .html pages: one that lists
// text/html, or that a mimeapps.list names for it. A file of a folder earlier in the list hides
// the later folders' files of its name (a person's Hidden=true over the system's own).
bool hayLanzadorHtml() {
    const auto datos = carpetasDatos();
    const auto nombrados = lanzadoresNombrados(datos);
    std::set<std::string> vistos;
    for (const fs::path& d : datos) {
        const fs::path aplicaciones = d / "applications";
        std::error_code ec;
        for (fs::recursive_directory_iterator it(aplicaciones, fs::directory_options::skip_permission_denied, ec), fin;
             !ec && it != fin; it.increment(ec)) {
            if (it->path().extension() != ".desktop") continue;
            // A file's name is its path below applications/, '-' for each '/'.
            std::string nombre = it->path().lexically_relative(aplicaciones).string();
            std::replace(nombre.begin(), nombre.end(), '/', '-');
            if (!vistos.insert(nombre).second) continue;
            auto texto = archivos::leer(it->path());
            const bool nombrado = nombrados.contains(nombre);
            // Most never name text/html: they are passed over unparsed (still hiding the later ones).
            if (!texto || (!nombrado && texto.valor().find("text/html") == std::string::npos)) continue;
            const Lanzador l = leerLanzador(texto.valor());
            if (l.usable && (l.abreHtml || nombrado)) return true;
        }
    }
    return false;
}

// Graphical browsers that xdg-open falls back on, or that ship as their own program. Text browsers
// (www-browser, lynx, w3m) are left out: started detached, with no terminal, they show nothing; so
// is sensible-browser, which Debian installs whether or not there is a browser.
constexpr const char* kNavegadoresConocidos[] = {"x-www-browser",  "gnome-www-browser",
                                                 "firefox",        "firefox-esr",
                                                 "chromium",       "chromium-browser",
                                                 "google-chrome",  "google-chrome-stable",
                                                 "microsoft-edge", "brave-browser",
                                                 "epiphany",       "epiphany-browser",
                                                 "konqueror",      "falkon",
                                                 "seamonkey",      "vivaldi",
                                                 "opera"};

// Whether xdg-open can reach a web browser. Cheapest first: the programs on PATH are a few stat
// calls; the desktop files are read only when none of them is there.
bool hayNavegadorWeb() {
    // $BROWSER is xdg-open's own choice: commands separated by ':'.
    for (const std::string& comando : piezas(variable("BROWSER"), ':'))
        if (auto palabras = partirComando(comando); !palabras.empty() && buscarPrograma(palabras[0])) return true;
    for (const char* nombre : kNavegadoresConocidos)
        if (buscarPrograma(nombre)) return true;
    return hayLanzadorHtml();
}

// Why "open" would start nothing that shows the page: xdg-open reports a missing browser only
// after it was started detached, where nobody sees it, so it is asked before.
std::optional<Fallo> faltaParaAbrir(const std::vector<std::string>& comando, const std::string& ruta) {
    const std::string programa = comando.empty() ? "" : comando[0];
    const bool hayPrograma = buscarPrograma(programa).has_value();
    if (comando != std::vector<std::string>{kComandoAbrirPredeterminado}) {
        if (hayPrograma) return std::nullopt;
        return Fallo{programa, "No se encontró el programa para abrir las páginas " + programa};
    }
    const bool hayNavegador = hayNavegadorWeb();
    if (hayPrograma && hayNavegador) return std::nullopt;
    if (!hayPrograma && hayNavegador)
        return Fallo{programa,
                     "No se encontró el programa xdg-open, que abre las páginas; instálelo (por ejemplo: "
                     "sudo apt install xdg-utils)"};
    if (hayPrograma)
        return Fallo{ruta,
                     "No hay un navegador web instalado para abrir las páginas; instale uno (por ejemplo: "
                     "sudo apt install chromium)"};
    return Fallo{programa,
                 "No se encontró el programa xdg-open, que abre las páginas, ni hay un navegador web instalado; "
                 "instale los dos (por ejemplo: sudo apt install xdg-utils chromium)"};
}

}  // namespace

const char* const kComandoAbrirPredeterminado = "xdg-open";
const char* const kNavegadoresBuscados = "chromium-headless-shell o chromium";

std::optional<std::string> buscarNavegador() {
    if (const char* n = std::getenv("ORVENDAL_NAVEGADOR"); n && *n) return buscarPrograma(n);
    for (const char* nombre : {"chromium-headless-shell", "chromium"})
        if (auto ruta = buscarPrograma(nombre)) return ruta;
    return std::nullopt;
}

EscritorioProgramas::EscritorioProgramas(std::string comandoAbrir) : abrir_(partirComando(comandoAbrir)) {}

Resultado<> EscritorioProgramas::abrir(const std::string& ruta) {
    if (auto falta = faltaParaAbrir(abrir_, ruta)) return *falta;
    auto argv = abrir_;
    argv.push_back(ruta);
    return lanzarDesacoplado(argv);
}

}  // namespace orvendal
