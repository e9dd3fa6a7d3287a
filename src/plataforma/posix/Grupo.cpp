/*
 * Starts a program at the head of a process group of its own, talks to it through optional pipes
 * and a socket, and ends the whole group with SIGKILL. iniciar fills an Estado and hands it to the
 * object, and the other methods work on that state. The stored exit result marks the leader as
 * reaped: terminado or acabar sets it once, and after that no signal is sent to the group id.
 * Reading errors and using the channel do not wait; esperarCanal does the waiting.
 */
#include "plataforma/Grupo.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "plataforma/Procesos.h"

namespace orvendal {
namespace {

// Leaves -1 behind, so a second call does nothing and cannot close a number that has since gone to
// another file.
void cerrarFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

// A pipe whose ends are never inherited but where placed on purpose.
bool tubo(int fds[2]) { return ::pipe2(fds, O_CLOEXEC) == 0; }

// An exit with code 3 gives {3, 0}; a death by SIGKILL gives {-1, 9}.
Salida salidaDe(int estado) {
    if (WIFEXITED(estado)) return {WEXITSTATUS(estado), 0};
    return {-1, WIFSIGNALED(estado) ? WTERMSIG(estado) : SIGKILL};
}

}  // namespace

// The destructor closes our ends but does not touch the process, which is the work of acabar.
// Early returns in iniciar rely on it once the ends are stored here.
struct ProcesoGrupo::Estado {
    pid_t pid = -1;
    int entrada = -1;  // our end of its standard input
    int errores = -1;  // our end of its standard error
    int canal = -1;    // our end of the socket on its fds 3 and 4
    std::optional<Salida> salida;

    ~Estado() {
        cerrarFd(entrada);
        cerrarFd(errores);
        cerrarFd(canal);
    }
};

ProcesoGrupo::ProcesoGrupo(std::unique_ptr<Estado> estado) : estado_(std::move(estado)) {}
ProcesoGrupo::ProcesoGrupo(ProcesoGrupo&& otro) noexcept = default;
// The program held so far is killed and reaped before its state is replaced, or it would run on
// with no owner. The object moved from has a null state and can then just be destroyed or assigned
// to.
ProcesoGrupo& ProcesoGrupo::operator=(ProcesoGrupo&& otro) noexcept {
    if (this != &otro) {
        if (estado_) acabar();
        estado_ = std::move(otro.estado_);
    }
    return *this;
}
ProcesoGrupo::~ProcesoGrupo() {
    if (estado_) acabar();
}

Resultado<ProcesoGrupo> ProcesoGrupo::iniciar(const Pedido& pedido) {
    const auto& argv = pedido.argv;
    if (argv.empty()) return Fallo{"", "no hay programa que iniciar"};
    auto e = std::make_unique<Estado>();
    int entrada[2] = {-1, -1}, errores[2] = {-1, -1}, suyo = -1;
    auto cerrarSuyos = [&] {
        cerrarFd(entrada[0]);
        cerrarFd(errores[1]);
        cerrarFd(suyo);
    };
    if ((pedido.conEntrada && !tubo(entrada)) || (pedido.conErrores && !tubo(errores))) {
        const int error = errno;
        cerrarSuyos();
        // Our ends are not in the Estado yet, so its destructor would not close them.
        cerrarFd(entrada[1]);
        cerrarFd(errores[0]);
        return Fallo{argv[0], std::string("pipe: ") + std::strerror(error)};
    }
    e->entrada = entrada[1];
    e->errores = errores[0];
    // leerErrores can then take what is there and return. The program's end is a separate open
    // file and still blocks as usual.
    if (e->errores >= 0) ::fcntl(e->errores, F_SETFL, O_NONBLOCK);
    if (pedido.conCanal) {
        // A socket, so that a program gone is an error and never a SIGPIPE.
        int par[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, par) != 0) {
            cerrarSuyos();
            return Fallo{argv[0], std::string("socketpair: ") + std::strerror(errno)};
        }
        // Above 4, so that placing its end on 3 and 4 never meets one of them.
        e->canal = ::fcntl(par[0], F_DUPFD_CLOEXEC, 10);
        suyo = ::fcntl(par[1], F_DUPFD_CLOEXEC, 10);
        ::close(par[0]);
        ::close(par[1]);
        if (e->canal < 0 || suyo < 0) {
            cerrarSuyos();
            return Fallo{argv[0], std::string("fcntl: ") + std::strerror(errno)};
        }
        ::fcntl(e->canal, F_SETFL, O_NONBLOCK);
    }

    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t acciones;
    posix_spawn_file_actions_init(&acciones);
    // The copies made by adddup2 lack close-on-exec, so they outlive the exec while the originals
    // do not. Where no pipe was asked for, /dev/null keeps the program off our own streams.
    if (entrada[0] >= 0)
        posix_spawn_file_actions_adddup2(&acciones, entrada[0], 0);
    else
        posix_spawn_file_actions_addopen(&acciones, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&acciones, 1, "/dev/null", O_WRONLY, 0);
    if (errores[1] >= 0)
        posix_spawn_file_actions_adddup2(&acciones, errores[1], 2);
    else
        posix_spawn_file_actions_addopen(&acciones, 2, "/dev/null", O_WRONLY, 0);
    if (suyo >= 0) {
        posix_spawn_file_actions_adddup2(&acciones, suyo, 3);
        posix_spawn_file_actions_adddup2(&acciones, suyo, 4);
    }
    const AtributosGrupoPropio atributos;
    const EntornoHijo entorno;
    // posix_spawnp returns the error number itself, so the message is built from lanzado and not
    // from errno.
    const int lanzado =
        ::posix_spawnp(&e->pid, args[0], &acciones, atributos.atributos(), args.data(), entorno.variables());
    posix_spawn_file_actions_destroy(&acciones);
    // The program has its own copies by now. If we kept its end of the socket open, leerCanal
    // would never see the channel closed.
    cerrarSuyos();
    if (lanzado != 0) return Fallo{argv[0], argv[0] + ": " + std::strerror(lanzado)};
    return ProcesoGrupo(std::move(e));
}

// Does not block while the leader runs. WNOWAIT looks at an ended leader without reaping it, and
// si_pid stays 0 if there is none. The rest of the group is killed before the reaping, so helpers
// left by a leader that exited normally end too.
std::optional<Salida> ProcesoGrupo::terminado() {
    if (estado_->salida) return estado_->salida;
    siginfo_t info{};
    if (::waitid(P_PID, static_cast<id_t>(estado_->pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid == 0)
        return std::nullopt;
    // The unreaped leader still holds the group's id: no other group can have it yet.
    ::kill(-estado_->pid, SIGKILL);
    int estado = 0;
    while (::waitpid(estado_->pid, &estado, 0) < 0 && errno == EINTR) {
    }
    estado_->salida = salidaDe(estado);
    return estado_->salida;
}

void ProcesoGrupo::matar() {
    // Once the leader is reaped its id can be given to another process, so nothing may be sent to
    // it.
    if (!estado_->salida) ::kill(-estado_->pid, SIGKILL);
}

// The channel is closed even when the result is already known. Otherwise this blocks until the
// killed leader is reaped, so that no zombie stays.
void ProcesoGrupo::acabar() {
    cerrarFd(estado_->canal);
    if (estado_->salida) return;
    ::kill(-estado_->pid, SIGKILL);
    int estado = 0;
    while (::waitpid(estado_->pid, &estado, 0) < 0 && errno == EINTR) {
    }
    estado_->salida = salidaDe(estado);
}

void ProcesoGrupo::cerrarEntrada() { cerrarFd(estado_->entrada); }
bool ProcesoGrupo::entradaAbierta() const { return estado_->entrada >= 0; }

// Stops when the pipe is empty for now or closed; an empty text does not tell which.
std::string ProcesoGrupo::leerErrores() {
    std::string texto;
    if (estado_->errores < 0) return texto;
    char bloque[1024];
    ssize_t n;
    while ((n = ::read(estado_->errores, bloque, sizeof bloque)) > 0) texto.append(bloque, static_cast<std::size_t>(n));
    return texto;
}

// Gives the number of bytes taken, which can be fewer than n, 0 when the caller should try again
// later, and -1 when the channel has failed.
long ProcesoGrupo::escribirCanal(const char* datos, std::size_t n) {
    const ssize_t escritos = ::send(estado_->canal, datos, n, MSG_NOSIGNAL);
    if (escritos >= 0) return static_cast<long>(escritos);
    return errno == EAGAIN || errno == EINTR ? 0 : -1;
}

// recv returns 0 when the other side has closed, and that becomes -1 here, because 0 already means
// that nothing has come yet. A call with n at 0 would therefore look like a closed channel.
long ProcesoGrupo::leerCanal(char* datos, std::size_t n) {
    const ssize_t leidos = ::recv(estado_->canal, datos, n, 0);
    if (leidos > 0) return static_cast<long>(leidos);
    if (leidos < 0 && (errno == EAGAIN || errno == EINTR)) return 0;
    return -1;
}

// True says that something happened on either descriptor, a hangup or an error included, but not
// which one. A negative vigilado is left out, and a negative ms waits without limit.
bool ProcesoGrupo::esperarCanal(int ms, bool escribir, int vigilado) {
    pollfd fds[2] = {{estado_->canal, static_cast<short>(POLLIN | (escribir ? POLLOUT : 0)), 0}, {vigilado, POLLIN, 0}};
    return ::poll(fds, vigilado >= 0 ? 2 : 1, ms) > 0;
}

// The poll with no wait comes first because a read could block. If data is waiting, one byte of it
// is consumed and the answer is false, so the content of this descriptor must not matter to anyone
// else.
bool ProcesoGrupo::vigiladoCerrado(int vigilado) {
    pollfd fd = {vigilado, POLLIN, 0};
    if (::poll(&fd, 1, 0) <= 0 || !(fd.revents & (POLLIN | POLLHUP | POLLERR))) return false;
    char c;
    return ::read(vigilado, &c, 1) <= 0;
}

}  // namespace orvendal
