/*
 * Starts a program with posix_spawnp, its standard streams tied to in-memory files, /dev/null or
 * named files, and waits for it by polling. The constructor does all the setting up and leaves the
 * reason in fallo_ if a step fails. From then on pid_ tells who owns a child: it is positive only
 * while there is one to signal and reap, and waiting, moving away or a failed start sets it to -1
 * or leaves it so. Captured output stays readable after the child has been reaped, because the
 * descriptors belong to the object.
 */
#include "apoyo/Proceso.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <thread>
#include <utility>

extern char** environ;

namespace orvendal::pruebas {

namespace {

// Ties the file actions to a scope, so that the constructor's early returns release them too.
struct Acciones {
    Acciones() { posix_spawn_file_actions_init(&a); }
    ~Acciones() { posix_spawn_file_actions_destroy(&a); }
    Acciones(const Acciones&) = delete;
    Acciones& operator=(const Acciones&) = delete;
    posix_spawn_file_actions_t a;
};

// An unnamed file in memory. Unlike a pipe it never fills, so the program is not held up by a
// test that has not started reading, nor by print jobs it leaves behind holding its stderr.
Descriptor anonimo() { return Descriptor(::memfd_create("orvendal-prueba", MFD_CLOEXEC)); }

bool escribirTodo(int fd, const std::string& bytes) {
    // write() may take only part of the bytes, so the loop goes on from where the last call
    // stopped.
    for (std::size_t hecho = 0; hecho < bytes.size();) {
        ssize_t n = ::write(fd, bytes.data() + hecho, bytes.size() - hecho);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        hecho += static_cast<std::size_t>(n);
    }
    // The child shares this file offset through dup2; without the rewind it would start at the end
    // and read nothing.
    return ::lseek(fd, 0, SEEK_SET) == 0;
}

// The child moves the shared offset as it writes; read from the start regardless.
std::string leerTodo(const Descriptor& d) {
    std::string texto;
    if (!d) return texto;
    char buf[1 << 16];
    for (off_t desde = 0;;) {
        ssize_t n = ::pread(d.fd(), buf, sizeof buf, desde);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        texto.append(buf, static_cast<std::size_t>(n));
        desde += n;
    }
    return texto;
}

// "A=b=c" gives "A"; text with no '=' is its own name, since substr takes npos as the whole
// length.
std::string nombreDe(const std::string& variable) { return variable.substr(0, variable.find('=')); }

// The process's peak resident memory so far, in kB. (The rusage of a spawned child would count
// the parent's memory at the time of the spawn.)
long picoDeMemoria(pid_t pid) {
    // Gives 0 when the file or its VmHWM line is gone, as for a process that has already ended;
    // the caller keeps the larger of its samples.
    std::ifstream estado("/proc/" + std::to_string(pid) + "/status");
    std::string linea;
    while (std::getline(estado, linea))
        if (linea.starts_with("VmHWM:")) return std::atol(linea.c_str() + 6);
    return 0;
}

}  // namespace

Proceso::Proceso(Arranque arranque) {
    if (arranque.argv.empty()) {
        fallo_ = "no hay programa que iniciar";
        return;
    }
    std::vector<std::string> variables = arranque.entorno;
    for (char** e = environ; *e; ++e) {
        std::string v = *e;
        // Inherited variables that the caller also gave are dropped, so the child sees one value
        // for each such name and it is the caller's.
        bool dada = std::any_of(arranque.entorno.begin(), arranque.entorno.end(),
                                [&](const std::string& d) { return nombreDe(d) == nombreDe(v); });
        if (!v.starts_with("ORVENDAL_") && !dada) variables.push_back(v);
    }
    // These arrays only borrow the characters of `arranque` and `variables`, so neither may change
    // before the spawn returns.
    std::vector<char*> args, env;
    for (const auto& a : arranque.argv) args.push_back(const_cast<char*>(a.c_str()));
    for (const auto& v : variables) env.push_back(const_cast<char*>(v.c_str()));
    args.push_back(nullptr);
    env.push_back(nullptr);

    Acciones acciones;
    Descriptor entrada;
    if (arranque.entrada) {
        entrada = anonimo();
        if (!entrada || !escribirTodo(entrada.fd(), *arranque.entrada)) {
            fallo_ = std::string("entrada: ") + std::strerror(errno);
            return;
        }
        // The memfd is close-on-exec but its dup2 copy is not, so the program holds it only as
        // descriptor 0.
        posix_spawn_file_actions_adddup2(&acciones.a, entrada.fd(), 0);
    } else {
        posix_spawn_file_actions_addopen(&acciones.a, 0, "/dev/null", O_RDONLY, 0);
    }
    auto destino = [&](int fd, const std::optional<std::filesystem::path>& archivo, Descriptor& guardado) {
        if (archivo) {
            posix_spawn_file_actions_addopen(&acciones.a, fd, archivo->c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            return true;
        }
        guardado = anonimo();
        if (guardado) posix_spawn_file_actions_adddup2(&acciones.a, guardado.fd(), fd);
        return static_cast<bool>(guardado);
    };
    if (!destino(1, arranque.salida, salida_) || !destino(2, arranque.errores, errores_)) {
        fallo_ = std::string("memfd_create: ") + std::strerror(errno);
        return;
    }
    // Last, so that the files above are named from where the test runs.
    if (!arranque.directorio.empty()) posix_spawn_file_actions_addchdir_np(&acciones.a, arranque.directorio.c_str());

    // posix_spawnp returns the error number instead of setting errno. pid_ is put back to -1
    // because its content after a failure is not specified, and the other methods act on any
    // positive value.
    if (int error = ::posix_spawnp(&pid_, args[0], &acciones.a, nullptr, args.data(), env.data()); error != 0) {
        pid_ = -1;
        fallo_ = "no se pudo iniciar " + arranque.argv[0] + ": " + std::strerror(error);
    }
}

Proceso::~Proceso() { terminar(); }

// The source is left with pid_ -1, so its destructor neither kills nor waits for the child now
// owned here.
Proceso::Proceso(Proceso&& otro) noexcept
    : pid_(std::exchange(otro.pid_, -1)),
      estado_(otro.estado_),
      memoria_(otro.memoria_),
      salida_(std::move(otro.salida_)),
      errores_(std::move(otro.errores_)),
      fallo_(std::move(otro.fallo_)) {}

Proceso& Proceso::operator=(Proceso&& otro) noexcept {
    if (this != &otro) {
        terminar();
        pid_ = std::exchange(otro.pid_, -1);
        estado_ = otro.estado_;
        memoria_ = otro.memoria_;
        salida_ = std::move(otro.salida_);
        errores_ = std::move(otro.errores_);
        fallo_ = std::move(otro.fallo_);
    }
    return *this;
}

void Proceso::terminar() {
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        // SIGKILL alone would leave a zombie; waiting reaps it and sets pid_ to -1.
        esperar();
    }
}

int Proceso::esperar() {
    if (pid_ <= 0) return estado_;
    int estado = 0;
    pid_t listo = 0;
    while (true) {
        // Sampled before each waitpid, because once the child is reaped its /proc entry is gone.
        // The figure is thus the peak as of the last look, taken about every 5 ms.
        memoria_ = std::max(memoria_, picoDeMemoria(pid_));
        listo = ::waitpid(pid_, &estado, WNOHANG);
        if (listo == pid_ || (listo < 0 && errno != EINTR)) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    pid_ = -1;
    // Only a normal exit gives a status: "exit 3" gives 3, a death by signal gives -1. With pid_
    // already cleared, later calls return this kept value.
    estado_ = listo > 0 && WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
    return estado_;
}

void Proceso::matar(int senal) {
    // After the wait pid_ is -1, so no signal can reach an unrelated process that was given the
    // same number.
    if (pid_ > 0) ::kill(pid_, senal);
}

std::string Proceso::salida() const { return leerTodo(salida_); }

std::string Proceso::errores() const { return leerTodo(errores_); }

Ejecucion ejecutar(Arranque arranque) {
    Proceso p(std::move(arranque));
    if (!p.fallo().empty()) return {-1, "", p.fallo()};
    int estado = p.esperar();
    return {estado, p.salida(), p.errores()};
}

Ejecucion ejecutar(std::vector<std::string> argv, std::vector<std::string> entorno,
                   std::optional<std::string> entrada) {
    return ejecutar(Arranque{.argv = std::move(argv), .entorno = std::move(entorno), .entrada = std::move(entrada)});
}

}  // namespace orvendal::pruebas
