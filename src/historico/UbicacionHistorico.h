#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>

#include "plataforma/Resultado.h"

namespace orvendal {

struct Sesion;

// Where a run's historic is: the archive root and the historic's folder under it, named once by
// the session (CarpetaHistorico.h's rules). It gives the historic's paths, absolute and as the
// record names them, and makes folders from the root down.
class UbicacionHistorico {
  public:
    UbicacionHistorico(std::filesystem::path raiz, const Sesion& sesion);

    const std::filesystem::path& raiz() const { return raiz_; }
    const std::filesystem::path& carpeta() const { return carpeta_; }
    // The historic's folder name (UTF-8), as pages that point into it from outside spell it.
    const std::string& nombre() const { return nombre_; }
    // The historic's "archivos" folder followed by the given folders.
    std::filesystem::path archivos(std::initializer_list<const char*> subcarpetas = {}) const;
    // `ruta` as the record names it: relative to the historic, '/' between folders.
    std::string relativa(const std::filesystem::path& ruta) const;
    // The folder a batch first makes for the historic: the session's values trimmed of spaces
    // before they are made components, the whole not cut. Mostly the historic's own folder.
    const std::filesystem::path& carpetaRecortada() const { return recortada_; }

    // Creates the archive root, then each folder from it down to `destino`, one step at a time.
    // Fails when `destino` is not a folder afterwards, with the reason of the step that failed.
    Resultado<> crearCarpetas(const std::filesystem::path& destino) const;

  private:
    std::filesystem::path raiz_;
    std::string nombre_;
    std::filesystem::path carpeta_;
    std::filesystem::path recortada_;
};

}  // namespace orvendal
