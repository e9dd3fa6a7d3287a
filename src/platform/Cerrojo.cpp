/*
 * Guards a folder against concurrent writers with an exclusive flock on a file inside it, while
 * letting one process take it repeatedly. A process-wide table under one mutex maps the lock
 * file's path to its descriptor and a count of holders. tomar adds a holder and soltar removes
 * one; the descriptor is closed with the last.
 */
#include "platform/Cerrojo.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/Archivos.h"

namespace orvendal::archivos {
namespace {

namespace fs = std::filesystem;

constexpr const char* kArchivoCerrojo = "cerrojo";

struct Tomado {
    int fd = -1;
    int veces = 0;
};

// The folders this process holds, by the lock file's path.
std::mutex& mutex() {
    static std::mutex m;
    return m;
}
std::map<std::string, Tomado>& tomados() {
    static std::map<std::string, Tomado> t;
    return t;
}

}  // namespace

Resultado<Cerrojo, RechazoCerrojo> Cerrojo::tomar(const fs::path& carpeta) {
    const fs::path propia = carpeta / kCarpetaPropia;
    if (auto hecha = crearCarpeta(propia); !hecha) return RechazoCerrojo{false, hecha.error()};
    std::error_code ec;
    // The canonical path is the key, so two spellings of one folder share one entry.
    const std::string clave = fs::weakly_canonical(propia / kArchivoCerrojo, ec).string();

    // The table is searched before opening because flock belongs to the open file: a second open
    // in this process would be refused by its own first lock.
    std::lock_guard bloqueo(mutex());
    auto& t = tomados();
    if (auto it = t.find(clave); it != t.end()) {
        ++it->second.veces;
        return Cerrojo(clave, false);
    }
    // Close-on-exec: a program the run starts must not go on holding the historic.
    const int fd = ::open(clave.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return RechazoCerrojo{false,
                              {carpeta.string(), "no se puede abrir el cerrojo: " + std::string(std::strerror(errno))}};
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, since close may change errno.
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK)
            return RechazoCerrojo{
                true, {carpeta.string(), "otra ejecuci\u00f3n lo est\u00e1 escribiendo; espere a que termine"}};
        return RechazoCerrojo{false,
                              {carpeta.string(), "no se puede tomar el cerrojo: " + std::string(std::strerror(error))}};
    }
    t[clave] = {fd, 1};
    return Cerrojo(clave, true);
}

// The emptied key makes the source's soltar do nothing, so the holder is moved and not counted
// twice.
Cerrojo::Cerrojo(Cerrojo&& otro) noexcept : clave_(std::exchange(otro.clave_, {})), primero_(otro.primero_) {}

Cerrojo& Cerrojo::operator=(Cerrojo&& otro) noexcept {
    if (this != &otro) {
        soltar();
        clave_ = std::exchange(otro.clave_, {});
        primero_ = otro.primero_;
    }
    return *this;
}

Cerrojo::~Cerrojo() { soltar(); }

void Cerrojo::soltar() {
    if (clave_.empty()) return;
    std::lock_guard bloqueo(mutex());
    auto& t = tomados();
    // With two holders the count goes 2 to 1 and the lock stays; the next release makes it 0.
    if (auto it = t.find(clave_); it != t.end() && --it->second.veces == 0) {
        ::close(it->second.fd);  // closing drops the lock
        t.erase(it);
    }
    clave_.clear();
}

}  // namespace orvendal::archivos
