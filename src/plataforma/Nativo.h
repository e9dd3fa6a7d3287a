#pragma once

// The few system calls the platform layer's portable files need, one implementation a system
// (posix/Nativo.cpp, windows/Nativo.cpp). Internal to src/plataforma.

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

namespace orvendal::nativo {

// A file opened for reading, as a C runtime descriptor; -1 and errno when it cannot be.
int abrirLectura(const std::filesystem::path& ruta);
// As read(2): bytes read, 0 at the end, -1 and errno on failure (EINTR retried inside).
long leer(int fd, void* datos, std::size_t n);
int cerrar(int fd);
// The size of an open regular file, when the system tells it.
std::optional<std::uintmax_t> tamanoAbierto(int fd);
// Removes a file; nothing happens when there is none.
void borrar(const std::filesystem::path& ruta);
// The system's text for an errno value.
std::string textoError(int error);

// A new file at the UTF-8 path `ruta`, created only when nothing is there (EEXIST otherwise),
// for reading and writing, with the mode a new file gets; never inherited by a started program.
int crearExclusivo(const char* ruta);
long escribir(int fd, const void* datos, std::size_t n);
// Its bytes on the disk before this returns.
int sincronizar(int fd);
// Renames over an existing `a` in one step; on failure `a` is untouched. UTF-8 paths.
int renombrar(const char* de, const char* a);
// Whether this system renames only when nothing is at the target, in one step, as
// renombrarSiNoHay() does: -1 and EEXIST when something is, -1 and EINVAL where the file system
// cannot. Where it cannot, the caller looks before renombrar().
bool puedeRenombrarSiNoHay();
int renombrarSiNoHay(const char* de, const char* a);
// A second descriptor of what `fd` has open, never inherited; -1 where it cannot be had.
int duplicar(int fd);
// What datosArchivo() tells, of an open file; nothing where the system does not tell it so.
std::optional<std::pair<std::uintmax_t, std::int64_t>> datosAbierto(int fd);
// As mkdtemp(3): the six X ending the UTF-8 `plantilla` become random characters of a new folder.
bool crearCarpetaExclusiva(std::string& plantilla);
// A seed from the system's generator.
std::uint64_t semillaAzar();

// A lock file held against other processes: a handle, its holding dropped when it is closed.
struct ArchivoCerrojo {
    std::intptr_t manejador = -1;
    bool ocupado = false;  // another process holds it
    std::string motivo;    // why it could not be opened or locked, when it could not
};
// Opens (creating) and locks `ruta` without waiting; never inherited by a started program.
ArchivoCerrojo tomarArchivoCerrojo(const std::filesystem::path& ruta);
void soltarArchivoCerrojo(std::intptr_t manejador);
// Whether another holder has `ruta` locked now (a shared lock is refused); false when there is none.
bool archivoCerrojoOcupado(const std::filesystem::path& ruta);
// The size of what is at `ruta` and when it last changed, in nanoseconds since the epoch.
std::optional<std::pair<std::uintmax_t, std::int64_t>> datosArchivo(const std::filesystem::path& ruta);
std::tm horaUtc(std::time_t momento);

}  // namespace orvendal::nativo
