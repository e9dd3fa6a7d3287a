#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "plataforma/Resultado.h"
#include "plataforma/Resumen.h"

namespace orvendal::archivos {

namespace fs = std::filesystem;

// The longest file name, in bytes, the file systems in use take.
inline constexpr std::size_t kLargoNombre = 255;

// Temporary files are named ".<target>.<six chars>" + kSufijoTemporal, beside their target.
inline constexpr std::string_view kSufijoTemporal = ".orvendal-tmp";

// A file being written beside its target; it replaces the target in one rename on confirmar(),
// and is removed when dropped unconfirmed. Every failure names the target and the system's reason.
class ArchivoTemporal {
  public:
    explicit ArchivoTemporal(const fs::path& destino);
    ~ArchivoTemporal();
    ArchivoTemporal(const ArchivoTemporal&) = delete;
    ArchivoTemporal& operator=(const ArchivoTemporal&) = delete;

    // Why it could not be created, or the first write that failed; every later write fails alike.
    Resultado<> escribir(std::string_view bytes);
    // Flushes, closes and renames over the target; on any failure the target is untouched.
    Resultado<> confirmar();
    // Asked before the first write: the SHA-256 of every byte written is kept as it is written,
    // and once confirmed resumen() gives it with their count, what the target then holds, and
    // modificado() the file's time where the system tells it from the open file.
    void resumir();
    const std::optional<resumen::ResumenArchivo>& resumen() const { return resumen_; }
    std::optional<std::int64_t> modificado() const { return modificado_; }

  private:
    Fallo fallo(int error) const;
    void descartar();
    void olvidar();

    fs::path destino_;
    fs::path ruta_;
    int fd_ = -1;
    std::optional<Fallo> fallo_;
    std::unique_ptr<resumen::Sha256> sha256_;
    std::uintmax_t escritos_ = 0;
    std::optional<resumen::ResumenArchivo> resumen_;
    std::optional<std::int64_t> modificado_;
};

enum class Escritura { reemplazar, agregar };

// What a file was stored as: the SHA-256 and size of the bytes written, and its time where the
// system tells it from the open file.
struct Guardado {
    resumen::ResumenArchivo resumen;
    std::optional<std::int64_t> modificado;
};

// Writes `texto` and CR LF, replacing the file or after what it holds; atomic either way. When
// it succeeds, `guardado` (if given) gets what the file then holds.
Resultado<> escribirTexto(std::string_view texto, const fs::path& ruta, Escritura modo, Guardado* guardado = nullptr);

// Creates one folder; an existing folder is not an error.
Resultado<> crearCarpeta(const fs::path& ruta);
// The size of a regular file; nothing when there is none.
std::optional<std::uintmax_t> tamano(const fs::path& ruta);
Resultado<std::string> leer(const fs::path& ruta);
// Reads the file in blocks of 64 KiB, each given to `bloque` as it is read, none held.
Resultado<> leerPorBloques(const fs::path& ruta, const std::function<void(std::string_view)>& bloque);
// The size of what is at `ruta` and when it last changed, in nanoseconds since the epoch (as
// precise as the file system keeps it), following links; nothing when it cannot be told.
struct DatosArchivo {
    std::uintmax_t tamano = 0;
    std::int64_t modificado = 0;
};
std::optional<DatosArchivo> datosArchivo(const fs::path& ruta);
// Whether something is at `ruta`, or why that cannot be told (a folder that cannot be read).
Resultado<bool> existe(const fs::path& ruta);
// Full paths of the folders directly under `raiz`, by name; none when there is no `raiz`. Fails
// with the system's reason when `raiz` cannot be read (or is no folder).
Resultado<std::vector<fs::path>> listarSubcarpetas(const fs::path& raiz);
// A new folder of its own under the system's temporary folder, named `prefijo` and six random
// characters, that only this user may enter; empty when none could be made.
fs::path crearCarpetaTemporal(std::string_view prefijo);
// Removes temporary files an interrupted run left anywhere under `raiz`; gives how many.
int limpiarTemporales(const fs::path& raiz);

}  // namespace orvendal::archivos
