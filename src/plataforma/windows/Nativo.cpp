#include "plataforma/Nativo.h"

#include <windows.h>
// After windows.h, which they need.
#include <bcrypt.h>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "plataforma/windows/Ancho.h"

namespace orvendal::nativo {

using windows::ancho;

namespace {

// A HANDLE made a C runtime descriptor, or -1 with errno set (the handle closed).
int descriptorDe(HANDLE h, int modo) {
    if (h == INVALID_HANDLE_VALUE) {
        errno = windows::errnoDe(::GetLastError());
        return -1;
    }
    const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(h), modo | _O_BINARY);
    if (fd < 0) {
        ::CloseHandle(h);
        errno = EMFILE;
    }
    return fd;
}

// Others may read, replace or remove a file while it is open, as on other systems; a reader
// (an antivirus, a synchronising folder) must not stop the rename that replaces it.
constexpr DWORD kCompartir = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

constexpr int kIntentosReemplazo = 20;

}  // namespace

int abrirLectura(const std::filesystem::path& ruta) {
    HANDLE h = ::CreateFileW(ruta.c_str(), GENERIC_READ, kCompartir, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    return descriptorDe(h, _O_RDONLY);
}

long leer(int fd, void* datos, std::size_t n) {
    const unsigned bloque = n > (1u << 30) ? (1u << 30) : static_cast<unsigned>(n);
    return ::_read(fd, datos, bloque);
}

int cerrar(int fd) { return ::_close(fd); }

std::optional<std::uintmax_t> tamanoAbierto(int fd) {
    LARGE_INTEGER n{};
    if (!::GetFileSizeEx(reinterpret_cast<HANDLE>(::_get_osfhandle(fd)), &n) || n.QuadPart <= 0) return std::nullopt;
    return static_cast<std::uintmax_t>(n.QuadPart);
}

void borrar(const std::filesystem::path& ruta) { ::DeleteFileW(ruta.c_str()); }

std::string textoError(int error) { return std::strerror(error); }

int crearExclusivo(const char* ruta) {
    HANDLE h = ::CreateFileW(ancho(ruta).c_str(), GENERIC_READ | GENERIC_WRITE, kCompartir, nullptr, CREATE_NEW,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    return descriptorDe(h, _O_RDWR);
}

long escribir(int fd, const void* datos, std::size_t n) {
    const unsigned bloque = n > (1u << 30) ? (1u << 30) : static_cast<unsigned>(n);
    return ::_write(fd, datos, bloque);
}

int sincronizar(int fd) {
    if (::FlushFileBuffers(reinterpret_cast<HANDLE>(::_get_osfhandle(fd)))) return 0;
    errno = windows::errnoDe(::GetLastError());
    return -1;
}

int renombrar(const char* de, const char* a) {
    const std::wstring origen = ancho(de), destino = ancho(a);
    // A scanner or a synchronising folder holds a file it saw change for a moment: the replace
    // is tried again for about a second before it counts as failed.
    for (int intento = 0;; ++intento) {
        if (::MoveFileExW(origen.c_str(), destino.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return 0;
        const DWORD error = ::GetLastError();
        if (intento == kIntentosReemplazo || (error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION)) {
            errno = windows::errnoDe(error);
            return -1;
        }
        ::Sleep(50);
    }
}

// Not in one step here: the caller looks first, and asks a stored file's time by its path.
bool puedeRenombrarSiNoHay() { return false; }
int renombrarSiNoHay(const char*, const char*) {
    errno = ENOSYS;
    return -1;
}
int duplicar(int) { return -1; }
std::optional<std::pair<std::uintmax_t, std::int64_t>> datosAbierto(int) { return std::nullopt; }

bool crearCarpetaExclusiva(std::string& plantilla) {
    constexpr char kLetras[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    if (plantilla.size() < 6 || !plantilla.ends_with("XXXXXX")) return false;
    for (int intento = 0; intento < 100; ++intento) {
        std::uint64_t azar = semillaAzar();
        for (std::size_t k = plantilla.size() - 6; k < plantilla.size(); ++k, azar /= 36)
            plantilla[k] = kLetras[azar % 36];
        // Under the user's own temporary folder, whose ACL keeps others out and is inherited.
        if (::CreateDirectoryW(ancho(plantilla).c_str(), nullptr)) return true;
        if (::GetLastError() != ERROR_ALREADY_EXISTS) return false;
    }
    return false;
}

std::uint64_t semillaAzar() {
    std::uint64_t semilla = 0;
    ::BCryptGenRandom(nullptr, reinterpret_cast<PUCHAR>(&semilla), sizeof semilla, BCRYPT_USE_SYSTEM_PREFERRED_RNG);
    return semilla;
}

ArchivoCerrojo tomarArchivoCerrojo(const std::filesystem::path& ruta) {
    // Not inherited: a program the run starts must not go on holding the historic.
    HANDLE h = ::CreateFileW(ruta.c_str(), GENERIC_READ | GENERIC_WRITE, kCompartir, nullptr, OPEN_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return {-1, false, "no se puede abrir el cerrojo: " + windows::mensajeSistema(::GetLastError())};
    OVERLAPPED todo{};
    if (!::LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD, &todo)) {
        const DWORD error = ::GetLastError();
        ::CloseHandle(h);
        if (error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING) return {-1, true, {}};
        return {-1, false, "no se puede tomar el cerrojo: " + windows::mensajeSistema(error)};
    }
    return {reinterpret_cast<std::intptr_t>(h), false, {}};
}

bool archivoCerrojoOcupado(const std::filesystem::path& ruta) {
    HANDLE h =
        ::CreateFileW(ruta.c_str(), GENERIC_READ, kCompartir, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    OVERLAPPED todo{};
    const bool tomado = ::LockFileEx(h, LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD, &todo);
    const DWORD error = ::GetLastError();
    ::CloseHandle(h);
    return !tomado && error == ERROR_LOCK_VIOLATION;
}

std::optional<std::pair<std::uintmax_t, std::int64_t>> datosArchivo(const std::filesystem::path& ruta) {
    WIN32_FILE_ATTRIBUTE_DATA datos{};
    if (!::GetFileAttributesExW(ruta.c_str(), GetFileExInfoStandard, &datos)) return std::nullopt;
    ULARGE_INTEGER cuando{};
    cuando.LowPart = datos.ftLastWriteTime.dwLowDateTime;
    cuando.HighPart = datos.ftLastWriteTime.dwHighDateTime;
    const std::uintmax_t tamano = static_cast<std::uintmax_t>(datos.nFileSizeHigh) << 32 | datos.nFileSizeLow;
    // 100 ns steps since 1601; the epoch is 11644473600 s later.
    return std::pair{tamano, (static_cast<std::int64_t>(cuando.QuadPart) - 116444736000000000LL) * 100};
}

std::tm horaUtc(std::time_t momento) {
    std::tm utc{};
    ::gmtime_s(&utc, &momento);
    return utc;
}

// The system drops the lock when the last handle to it closes, and with the process.
void soltarArchivoCerrojo(std::intptr_t manejador) { ::CloseHandle(reinterpret_cast<HANDLE>(manejador)); }

}  // namespace orvendal::nativo
