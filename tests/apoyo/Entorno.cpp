/*
 * Sets up what a test runs against: a service started on this machine, a temporary folder for the
 * archive and a context that points at both. Around it are helpers that wait for requests to reach
 * the service, read and write whole files, and build the command line of the programs under test.
 * The waits poll the service's record and give up after a time limit instead of hanging.
 */
#include "apoyo/Entorno.h"

#include <stdlib.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "plataforma/Rutas.h"

namespace orvendal::pruebas {

DirectorioTemporal::DirectorioTemporal() {
    std::string plantilla = (fs::temp_directory_path() / "orvendal-prueba-XXXXXX").string();
    // mkdtemp writes the final name over the X's in this same buffer, so ruta_ is taken from it
    // afterwards.
    if (!::mkdtemp(plantilla.data())) throw std::runtime_error("mkdtemp");
    ruta_ = plantilla;
}

// Errors go to ec and are dropped, since a destructor must not throw. Each folder gets its
// permissions back before the walk steps into it, and increment resets ec, so one failed change
// does not end the walk.
DirectorioTemporal::~DirectorioTemporal() {
    std::error_code ec;
    // A test may have made things read-only; give them back before removing.
    for (fs::recursive_directory_iterator it(ruta_, ec), fin; !ec && it != fin; it.increment(ec))
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(ruta_, ec);
}

namespace {

Ajustes ajustesDePrueba(const prueba::ServicioPrueba& servicio, const fs::path& raiz) {
    Ajustes ajustes;
    ajustes.origenServicio = servicio.origen();
    ajustes.archivo = raiz / "Orvendal";
    ajustes.pausaMs = 0;
    return ajustes;
}

// Lets the constructor start the service inside an initialiser, before its origin is read into the
// settings. Members initialise in declaration order, so servicio and temporal must be declared
// before contexto.
prueba::ServicioPrueba& iniciado(prueba::ServicioPrueba& servicio) {
    servicio.iniciar();
    return servicio;
}

}  // namespace

Entorno::Entorno(prueba::Escuela escuela, TiemposCurl tiempos)
    : servicio(std::move(escuela)),
      transporte(tiempos),
      contexto(ajustesDePrueba(iniciado(servicio), temporal.ruta()), transporte),
      tarea(contexto, valores, seguimiento, parada.get_token()) {}

void Entorno::sesion(const std::string& usaInfoFin2, const std::string& usaCertiFin2) {
    valores.idColegio = "57";
    valores.anoActual = "2026";
    valores.usaBoleta2 = "SI";
    valores.usaInfoFin2 = usaInfoFin2;
    valores.usaCertiFin2 = usaCertiFin2;
}

fs::path Entorno::historico() const { return contexto.ajustes.archivo / "57-2026"; }

std::vector<std::string> Entorno::peticiones() const {
    std::vector<std::string> objetivos;
    for (const auto& p : servicio.registro()) objetivos.push_back(sinAzar(p.objetivo));
    return objetivos;
}

// True once at least n requests are recorded; more than n also counts.
bool recibidas(const prueba::ServicioPrueba& servicio, std::size_t n) {
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (servicio.registro().size() < n) {
        if (std::chrono::steady_clock::now() > limite) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

bool recibida(const prueba::ServicioPrueba& servicio, std::string_view ruta) {
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    auto llegada = [&] {
        // The query is left out: "/a?x=1" matches "/a". Without a "?", find gives npos and the
        // whole target is compared.
        for (const auto& p : servicio.registro())
            if (std::string_view(p.objetivo).substr(0, p.objetivo.find('?')) == ruta) return true;
        return false;
    };
    while (!llegada()) {
        if (std::chrono::steady_clock::now() > limite) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Makes requests comparable between runs: "azar=483&b=2" becomes "azar=N&b=2".
std::string sinAzar(std::string objetivo) {
    static const std::regex azar("azar=[0-9]+");
    return std::regex_replace(objetivo, azar, "azar=N");
}

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string leer(const fs::path& ruta) {
    std::ifstream entrada(ruta, std::ios::binary);
    std::ostringstream contenido;
    contenido << entrada.rdbuf();
    return contenido.str();
}

void escribir(const fs::path& ruta, const std::string& bytes) {
    fs::create_directories(ruta.parent_path());
    std::ofstream(ruta, std::ios::binary) << bytes;
}

std::map<std::string, std::string> contenido(const fs::path& raiz) {
    std::map<std::string, std::string> archivos;
    for (auto it = fs::recursive_directory_iterator(raiz); it != fs::recursive_directory_iterator(); ++it) {
        // Skipped with everything below it; without disabling the recursion, the walk would still
        // enter the folder.
        if (it->path().filename() == ".orvendal") {
            it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file()) archivos[utf8Generico(fs::relative(it->path(), raiz))] = leer(it->path());
    }
    return archivos;
}

std::string binario(const std::string& nombre) { return (fs::path(ORVENDAL_BIN) / nombre).string(); }

std::vector<std::string> opcionesCli(const Entorno& e, const fs::path& archivo, const std::vector<std::string>& resto) {
    std::vector<std::string> args = {"--servicio",     e.servicio.origen(), "--archivo",
                                     archivo.string(), "--pausa-ms",        "0"};
    args.insert(args.end(), resto.begin(), resto.end());
    return args;
}

// The program's path goes first, as argv[0], ahead of the shared options and then resto.
std::vector<std::string> comandoCli(const Entorno& e, const fs::path& archivo, const std::vector<std::string>& resto) {
    std::vector<std::string> argv = opcionesCli(e, archivo, resto);
    argv.insert(argv.begin(), binario("orvendal-cli"));
    return argv;
}

std::string claveEnEntorno(const std::string& clave) { return "ORVENDAL_CLAVE=" + clave; }

}  // namespace orvendal::pruebas
