/*
 * Prepares and starts child processes: their environment, their spawn attributes, the splitting of
 * a command line into words and the search for a program. EntornoHijo and AtributosGrupoPropio own
 * the memory that a spawn call reads, so they must live until it returns. lanzarDesacoplado starts
 * a program that outlives us, through two forks, and still learns whether its exec failed.
 */
#include "plataforma/Procesos.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

extern char** environ;

namespace orvendal {

// Copies the environment without the variable named by kVariableClave, so a child does not receive
// it. A null argument means our own environment.
EntornoHijo::EntornoHijo(char* const* entorno) {
    if (!entorno) entorno = environ;
    const std::string_view clave = kVariableClave;
    for (char* const* e = entorno; e && *e; ++e) {
        std::string_view variable = *e;
        // The whole name is compared, so a variable whose name merely begins with the key is kept.
        if (variable.substr(0, variable.find('=')) != clave) copias_.emplace_back(variable);
    }
    // Pointers are taken after all copies are in place: growing the vector moves the strings, and
    // short ones hold their text inside themselves. The final null ends the list for exec.
    for (auto& v : copias_) punteros_.push_back(v.data());
    punteros_.push_back(nullptr);
}

std::vector<std::string> partirComando(std::string_view comando) {
    std::vector<std::string> palabras;
    std::string actual;
    // Tells an empty quoted word from no word at all: '' yields an empty argument, while a run of
    // spaces yields nothing.
    bool hayPalabra = false;
    char comilla = 0;
    for (std::size_t i = 0; i < comando.size(); ++i) {
        char c = comando[i];
        if (comilla == '\'') {
            if (c == '\'')
                comilla = 0;
            else
                actual += c;
        } else if (comilla == '"') {
            if (c == '"')
                comilla = 0;
            else if (c == '\\' && i + 1 < comando.size() && std::strchr("\"\\$`", comando[i + 1]))
                actual += comando[++i];
            else
                actual += c;
        } else if (c == '\'' || c == '"') {
            comilla = c;
            hayPalabra = true;
        } else if (c == '\\' && i + 1 < comando.size()) {
            actual += comando[++i];
            hayPalabra = true;
        } else if (c == ' ' || c == '\t' || c == '\n') {
            if (hayPalabra) palabras.push_back(std::move(actual));
            actual.clear();
            hayPalabra = false;
        } else {
            actual += c;
            hayPalabra = true;
        }
    }
    if (hayPalabra) palabras.push_back(std::move(actual));
    return palabras;
}

// The program starts with no signal blocked and with default handling, as a mask blocked in our
// threads would otherwise pass to it. Group 0 means a new group whose id is the child's own pid.
// The flags are what make the spawn call heed the three settings.
AtributosGrupoPropio::AtributosGrupoPropio() {
    posix_spawnattr_init(&atributos_);
    sigset_t ninguna, defecto;
    sigemptyset(&ninguna);
    sigfillset(&defecto);
    posix_spawnattr_setsigmask(&atributos_, &ninguna);
    posix_spawnattr_setsigdefault(&atributos_, &defecto);
    posix_spawnattr_setpgroup(&atributos_, 0);
    posix_spawnattr_setflags(&atributos_, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
}

AtributosGrupoPropio::~AtributosGrupoPropio() { posix_spawnattr_destroy(&atributos_); }

Resultado<> lanzarDesacoplado(const std::vector<std::string>& argv) {
    if (argv.empty()) return Fallo{"", "no hay programa que iniciar"};
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // Built before the fork, so that the child need not allocate between fork and exec, when
    // another thread may have held the allocator's lock.
    const EntornoHijo entorno;

    // The grandchild reports a failed exec through the pipe; a successful exec closes it.
    int tubo[2];
    if (::pipe2(tubo, O_CLOEXEC) != 0)
        return Fallo{argv[0], "no se pudo iniciar " + argv[0] + " (pipe: " + std::strerror(errno) + ")"};
    pid_t hijo = ::fork();
    if (hijo < 0) {
        ::close(tubo[0]);
        ::close(tubo[1]);
        return Fallo{argv[0], "no se pudo iniciar " + argv[0] + " (fork: " + std::strerror(errno) + ")"};
    }
    // The middle process leaves our session, forks again and exits at once. The grandchild is then
    // adopted by the system, so we never have to reap it.
    if (hijo == 0) {
        ::setsid();
        pid_t nieto = ::fork();
        if (nieto == 0) {
            int nulo = ::open("/dev/null", O_RDWR);
            if (nulo >= 0) {
                ::dup2(nulo, 0);
                ::dup2(nulo, 1);
                ::close(nulo);
            }
            ::execvpe(args[0], args.data(), entorno.variables());
            int e = errno;
            [[maybe_unused]] auto n = ::write(tubo[1], &e, sizeof e);
            ::_exit(127);
        }
        ::_exit(nieto < 0 ? 1 : 0);
    }
    ::close(tubo[1]);
    int estado = 0;
    // Collects the middle process, which ends straight away, so the wait is short.
    while (::waitpid(hijo, &estado, 0) < 0 && errno == EINTR) {
    }
    int error = 0;
    ssize_t n;
    // Blocks until the exec closes the pipe, giving 0 bytes, or until the grandchild sends its
    // errno.
    while ((n = ::read(tubo[0], &error, sizeof error)) < 0 && errno == EINTR) {
    }
    ::close(tubo[0]);
    if (n == static_cast<ssize_t>(sizeof error)) {
        const char* porque = error == ENOENT ? "no est\u00e1 instalado" : "no se pudo iniciar";
        return Fallo{argv[0], argv[0] + ": " + porque + " (" + std::strerror(error) + ")"};
    }
    // Covers a second fork that failed: the pipe closes with no number in it, and the exit status
    // 1 is the one sign.
    if (!WIFEXITED(estado) || WEXITSTATUS(estado) != 0) return Fallo{argv[0], argv[0] + ": no se pudo iniciar"};
    return {};
}

bool ejecutaComoRoot() { return ::geteuid() == 0; }

int idProceso() { return static_cast<int>(::getpid()); }

// For a program at /opt/a/uno and the name dos this gives /opt/a/dos. If its own path cannot be
// read, the bare name comes back.
std::string programaVecino(const std::string& nombre) {
    std::error_code ec;
    auto propio = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return nombre;
    return (propio.parent_path() / nombre).string();
}

// A name with a slash is checked as it stands, without PATH.
std::optional<std::string> buscarPrograma(const std::string& nombre) {
    if (nombre.empty()) return std::nullopt;
    if (nombre.find('/') != std::string::npos)
        return ::access(nombre.c_str(), X_OK) == 0 ? std::optional(nombre) : std::nullopt;
    const char* path = std::getenv("PATH");
    std::string_view resto = path ? path : "/usr/bin:/bin";
    while (true) {
        auto dos = resto.find(':');
        std::string carpeta(resto.substr(0, dos));
        // An empty entry in PATH means the current folder: /a::/b tries /a, then ., then /b.
        std::string ruta = (carpeta.empty() ? std::string(".") : carpeta) + "/" + nombre;
        std::error_code ec;
        // Folders carry the execute permission too, so access alone would accept one.
        if (::access(ruta.c_str(), X_OK) == 0 && !std::filesystem::is_directory(ruta, ec)) return ruta;
        if (dos == std::string_view::npos) return std::nullopt;
        resto.remove_prefix(dos + 1);
    }
}

}  // namespace orvendal
