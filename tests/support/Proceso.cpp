#include "support/Proceso.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <thread>

extern char** environ;

namespace orvendal::pruebas {

Proceso::Proceso(const std::vector<std::string>& argv, const std::vector<std::string>& entorno,
                 const std::string& salida, const std::string& errores) {
    std::vector<std::string> variables = entorno;
    for (char** e = environ; *e; ++e) {
        std::string v = *e;
        if (!v.starts_with("ORVENDAL_")) variables.push_back(v);
    }
    std::vector<char*> args, env;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    for (const auto& v : variables) env.push_back(const_cast<char*>(v.c_str()));
    args.push_back(nullptr);
    env.push_back(nullptr);
    posix_spawn_file_actions_t acciones;
    posix_spawn_file_actions_init(&acciones);
    posix_spawn_file_actions_addopen(&acciones, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&acciones, 1, salida.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&acciones, 2, errores.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (::posix_spawn(&pid_, args[0], &acciones, nullptr, args.data(), env.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&acciones);
}

Proceso::~Proceso() {
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        esperar();
    }
}

// The process's peak resident memory so far, in kB. (The rusage of a spawned child would count
// the parent's memory at the time of the spawn.)
long picoDeMemoria(pid_t pid) {
    std::ifstream estado("/proc/" + std::to_string(pid) + "/status");
    std::string linea;
    while (std::getline(estado, linea))
        if (linea.starts_with("VmHWM:")) return std::atol(linea.c_str() + 6);
    // A process that has ended but is not yet reaped has no VmHWM line; the 0 is harmless because
    // esperar() keeps the larger value.
    return 0;
}

int Proceso::esperar() {
    if (pid_ <= 0) return estado_;
    int estado = 0;
    while (true) {
        memoria_ = std::max(memoria_, picoDeMemoria(pid_));
        pid_t listo = ::waitpid(pid_, &estado, WNOHANG);
        if (listo == pid_ || (listo < 0 && errno != EINTR)) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    pid_ = -1;
    estado_ = WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
    return estado_;
}

void Proceso::matar(int senal) {
    if (pid_ > 0) ::kill(pid_, senal);
}

}  // namespace orvendal::pruebas
