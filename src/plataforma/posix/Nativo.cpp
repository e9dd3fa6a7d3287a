/*
 * Thin layer over POSIX file calls: reading, writing, renaming, file data and a lock file. Most
 * functions pass the system's result on and leave errno for the caller, who can turn it into text
 * with textoError. The lock is a flock on an open descriptor: tomarArchivoCerrojo returns that
 * descriptor as the handle, and the lock lasts until soltarArchivoCerrojo closes it.
 * archivoCerrojoOcupado asks about the same lock without keeping it.
 */
#include "plataforma/Nativo.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

namespace orvendal::nativo {

int abrirLectura(const std::filesystem::path& ruta) { return ::open(ruta.c_str(), O_RDONLY | O_CLOEXEC); }

// A read cut short by a signal is started again; 0 is the end of the file and -1 an error. Fewer
// than n bytes can come back before the end.
long leer(int fd, void* datos, std::size_t n) {
    while (true) {
        const ssize_t leidos = ::read(fd, datos, n);
        if (leidos < 0 && errno == EINTR) continue;
        return static_cast<long>(leidos);
    }
}

int cerrar(int fd) { return ::close(fd); }

std::optional<std::uintmax_t> tamanoAbierto(int fd) {
    struct stat st {};
    // A size of 0 counts as unknown, since pipes and files under /proc report 0 whatever they
    // hold.
    if (::fstat(fd, &st) != 0 || st.st_size <= 0) return std::nullopt;
    return static_cast<std::uintmax_t>(st.st_size);
}

void borrar(const std::filesystem::path& ruta) { ::unlink(ruta.c_str()); }

std::string textoError(int error) { return std::strerror(error); }

// O_EXCL makes an existing name fail with EEXIST, a symbolic link included, so success means that
// this call created the file.
int crearExclusivo(const char* ruta) { return ::open(ruta, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666); }
// Can write fewer than n bytes and is not repeated after a signal; the caller has to look at the
// result.
long escribir(int fd, const void* datos, std::size_t n) { return static_cast<long>(::write(fd, datos, n)); }
int sincronizar(int fd) { return ::fsync(fd); }
// Replaces an existing target in one step; renombrarSiNoHay is the one that refuses to.
int renombrar(const char* de, const char* a) { return std::rename(de, a); }

#if defined(__linux__) && defined(RENAME_NOREPLACE)
bool puedeRenombrarSiNoHay() { return true; }
int renombrarSiNoHay(const char* de, const char* a) { return ::renameat2(AT_FDCWD, de, AT_FDCWD, a, RENAME_NOREPLACE); }
#else
bool puedeRenombrarSiNoHay() { return false; }
int renombrarSiNoHay(const char*, const char*) {
    errno = ENOSYS;
    return -1;
}
#endif
// The template must end in six X characters. mkdtemp writes the chosen name over them, so on
// success the same string holds the path of the new folder.
bool crearCarpetaExclusiva(std::string& plantilla) { return ::mkdtemp(plantilla.data()) != nullptr; }
std::uint64_t semillaAzar() { return std::random_device{}(); }

namespace {

// The lock file opened without waiting and without following a link; -1 and errno otherwise, and
// EINVAL for what is not a regular file (a FIFO put there would block a plain open for ever).
int abrirCerrojo(const std::filesystem::path& ruta, int modo) {
    const int fd = ::open(ruta.c_str(), modo | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    return fd;
}

}  // namespace

ArchivoCerrojo tomarArchivoCerrojo(const std::filesystem::path& ruta) {
    // Close-on-exec: a program the run starts must not go on holding the historic.
    const int fd = abrirCerrojo(ruta, O_RDWR | O_CREAT);
    if (fd < 0) {
        // Kept at once, because building the messages could change errno. ELOOP is what O_NOFOLLOW
        // gives for a symbolic link.
        const int error = errno;
        if (error == EINVAL || error == ELOOP)
            return {-1, false, "el cerrojo no es un archivo com\u00fan: " + ruta.string()};
        return {-1, false, "no se puede abrir el cerrojo: " + textoError(error)};
    }
    // LOCK_NB fails instead of waiting. A lock held elsewhere is reported by the flag alone, with
    // no message, apart from real errors.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) return {-1, true, {}};
        return {-1, false, "no se puede tomar el cerrojo: " + textoError(error)};
    }
    return {fd, false, {}};
}

// Tries a shared lock, which fails while someone holds the exclusive one but lets several such
// questions run together. The file is not created, and one that cannot be opened counts as free.
bool archivoCerrojoOcupado(const std::filesystem::path& ruta) {
    const int fd = abrirCerrojo(ruta, O_RDONLY);
    if (fd < 0) return false;
    const bool ocupado = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return ocupado;
}

// Size and modification time in nanoseconds since 1970: 2 s and 5 ns give 2000000005. A symbolic
// link is followed to its target.
std::optional<std::pair<std::uintmax_t, std::int64_t>> datosArchivo(const std::filesystem::path& ruta) {
    struct stat st {};
    if (::stat(ruta.c_str(), &st) != 0) return std::nullopt;
    return std::pair{static_cast<std::uintmax_t>(st.st_size),
                     static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec};
}

// The copy shares the file position with the original, and also any flock, which stays held until
// both are closed.
int duplicar(int fd) { return ::fcntl(fd, F_DUPFD_CLOEXEC, 0); }

std::optional<std::pair<std::uintmax_t, std::int64_t>> datosAbierto(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return std::nullopt;
    return std::pair{static_cast<std::uintmax_t>(st.st_size),
                     static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec};
}

std::tm horaUtc(std::time_t momento) {
    std::tm utc{};
    ::gmtime_r(&momento, &utc);
    return utc;
}

void soltarArchivoCerrojo(std::intptr_t manejador) { ::close(static_cast<int>(manejador)); }  // closing drops it

}  // namespace orvendal::nativo
