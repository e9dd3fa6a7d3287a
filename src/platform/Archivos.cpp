/*
 * Writes files through a temporary placed beside the destination and renamed over it by confirmar,
 * with helpers to read, measure and list what is stored. The paths of temporaries in progress are
 * kept in one set for the process, guarded by a mutex, so that descartarTemporalesAbiertos can
 * delete them all at once. An ArchivoTemporal destroyed without confirmar deletes its temporary.
 */
#include "platform/Archivos.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>

namespace orvendal::archivos {
namespace {

std::mutex mutexAbiertos;
std::set<std::string>& abiertos() {
    static std::set<std::string> rutas;
    return rutas;
}

}  // namespace

ArchivoTemporal::ArchivoTemporal(const fs::path& destino) : destino_(destino) {
    // For "d/a.zip" this gives "d/.a.zip.XXXXXX" plus the suffix. Sharing the destination's folder
    // lets the rename replace it in one step. mkstemps needs the suffix's length to find the X's.
    std::string plantilla = (destino.parent_path() / ("." + destino.filename().string() + ".XXXXXX")).string() +
                            std::string(kSufijoTemporal);
    fd_ = ::mkstemps(plantilla.data(), static_cast<int>(kSufijoTemporal.size()));
    if (fd_ < 0) {
        error_ = std::strerror(errno);
        return;
    }
    ::fchmod(fd_, 0644);  // mkstemps makes it private; the stored file is an ordinary one
    ruta_ = plantilla;
    std::lock_guard bloqueo(mutexAbiertos);
    abiertos().insert(ruta_.string());
}

ArchivoTemporal::~ArchivoTemporal() { descartar(); }

bool ArchivoTemporal::escribir(std::string_view bytes) {
    // One write may take only part of the bytes, so the loop goes on with the rest. After a
    // failure fallo_ stays set, and later calls write nothing and return false.
    while (fd_ >= 0 && !fallo_ && !bytes.empty()) {
        ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            fallo_ = true;
            error_ = std::strerror(n < 0 ? errno : ENOSPC);
            break;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return fd_ >= 0 && !fallo_;
}

bool ArchivoTemporal::confirmar() {
    if (fd_ < 0 || fallo_) {
        descartar();
        return false;
    }
    // Replacing an earlier file, the new bytes reach the disk before the rename, so that a power
    // cut cannot leave an empty file where a good one was. A new file has nothing to lose.
    std::error_code ec;
    bool ok = !fs::exists(destino_, ec) || ::fsync(fd_) == 0;
    if (!ok) error_ = std::strerror(errno);
    if (::close(fd_) != 0 && ok) {
        ok = false;
        error_ = std::strerror(errno);
    }
    // Cleared even if close failed, so that descartar does not close a number that may by now
    // belong to another file.
    fd_ = -1;
    if (ok && ::rename(ruta_.c_str(), destino_.c_str()) != 0) {
        ok = false;
        error_ = std::strerror(errno);
    }
    // After a successful rename olvidar empties ruta_, and descartar has nothing to delete; after
    // a failure descartar removes the temporary.
    if (ok) olvidar();
    descartar();
    return ok;
}

void ArchivoTemporal::olvidar() {
    if (ruta_.empty()) return;
    std::lock_guard bloqueo(mutexAbiertos);
    abiertos().erase(ruta_.string());
    ruta_.clear();
}

void ArchivoTemporal::descartar() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!ruta_.empty()) ::unlink(ruta_.c_str());
    olvidar();
}

// The objects themselves are not told: one still open keeps its descriptor, and its confirmar
// fails at the rename because the file is gone.
void descartarTemporalesAbiertos() {
    std::lock_guard bloqueo(mutexAbiertos);
    for (const auto& r : abiertos()) ::unlink(r.c_str());
    abiertos().clear();
}

bool crearCarpeta(const fs::path& ruta) {
    std::error_code ec;
    fs::create_directory(ruta, ec);
    // The answer depends on what is there now, so a folder that already existed counts as success.
    // Parents are not created.
    return fs::is_directory(ruta, ec);
}

std::optional<std::uintmax_t> tamano(const fs::path& ruta) {
    std::error_code ec;
    if (!fs::is_regular_file(ruta, ec)) return std::nullopt;
    auto n = fs::file_size(ruta, ec);
    if (ec) return std::nullopt;
    return n;
}

std::optional<std::string> leer(const fs::path& ruta) {
    std::ifstream entrada(ruta, std::ios::binary);
    if (!entrada) return std::nullopt;
    std::ostringstream contenido;
    // An empty file inserts no characters and yields an empty string, distinct from the nullopt of
    // a file that cannot be opened.
    contenido << entrada.rdbuf();
    return std::move(contenido).str();
}

std::vector<fs::path> listarSubcarpetas(const fs::path& raiz) {
    std::vector<fs::path> carpetas;
    std::error_code ec;
    for (fs::directory_iterator it(raiz, ec), fin; !ec && it != fin; it.increment(ec)) {
        std::error_code ec2;
        if (it->is_directory(ec2)) carpetas.push_back(it->path());
    }
    // Directory order is unspecified; sorting by name makes the result repeatable.
    std::sort(carpetas.begin(), carpetas.end(),
              [](const fs::path& a, const fs::path& b) { return a.filename().string() < b.filename().string(); });
    return carpetas;
}

int limpiarTemporales(const fs::path& raiz) {
    int borrados = 0;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(raiz, fs::directory_options::skip_permission_denied, ec), fin;
         !ec && it != fin; it.increment(ec)) {
        std::string nombre = it->path().filename().string();
        std::error_code ec2;
        // The name alone marks a leftover; the set of open temporaries is not consulted, so
        // nothing should be writing under raiz meanwhile.
        if (nombre.starts_with('.') && nombre.ends_with(kSufijoTemporal) && it->is_regular_file(ec2) &&
            fs::remove(it->path(), ec2))
            ++borrados;
    }
    return borrados;
}

}  // namespace orvendal::archivos
