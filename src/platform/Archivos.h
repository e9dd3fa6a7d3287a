#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvendal::archivos {

namespace fs = std::filesystem;

// Temporary files are named ".<target>.<six chars>" + kSufijoTemporal, beside their target.
inline constexpr std::string_view kSufijoTemporal = ".orvendal-tmp";

// A file being written beside its target; it replaces the target in one rename on confirmar(),
// and is removed when dropped unconfirmed.
class ArchivoTemporal {
  public:
    explicit ArchivoTemporal(const fs::path& destino);
    ~ArchivoTemporal();
    ArchivoTemporal(const ArchivoTemporal&) = delete;
    ArchivoTemporal& operator=(const ArchivoTemporal&) = delete;

    bool abierto() const { return fd_ >= 0; }
    bool escribir(std::string_view bytes);
    // Flushes, closes and renames over the target. False (and the target untouched) on any failure.
    bool confirmar();
    const std::string& error() const { return error_; }

  private:
    void descartar();
    void olvidar();

    fs::path destino_;
    fs::path ruta_;
    int fd_ = -1;
    bool fallo_ = false;
    std::string error_;
};

// Creates one folder; an existing folder is not an error. False when it is not a folder afterwards.
bool crearCarpeta(const fs::path& ruta);
std::optional<std::uintmax_t> tamano(const fs::path& ruta);
std::optional<std::string> leer(const fs::path& ruta);
// Full paths of the folders directly under `raiz`, by name; empty when it cannot be read.
std::vector<fs::path> listarSubcarpetas(const fs::path& raiz);
// Removes the temporary files being written right now, for a process about to end at once.
void descartarTemporalesAbiertos();
// Removes temporary files an interrupted run left anywhere under `raiz`; gives how many.
int limpiarTemporales(const fs::path& raiz);

}  // namespace orvendal::archivos
