#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "plataforma/Archivos.h"
#include "plataforma/Resultado.h"

struct archive;

namespace orvendal::zip {

// A zip file (Debian's libarchive) written into a temporary file beside its target, which it
// replaces in one rename on cerrar(); dropped before that, it leaves nothing.
class EscritorZip {
  public:
    static Resultado<EscritorZip> crear(const std::filesystem::path& destino);
    EscritorZip(EscritorZip&&) noexcept;
    EscritorZip& operator=(EscritorZip&&) noexcept;
    ~EscritorZip();

    // Adds the file `origen` as `nombre` (UTF-8, '/' between folders), with its time and mode.
    Resultado<> agregar(const std::string& nombre, const std::filesystem::path& origen);
    Resultado<> cerrar();

  private:
    struct Liberar {
        void operator()(archive* a) const;
    };
    EscritorZip(std::filesystem::path destino, std::unique_ptr<archivos::ArchivoTemporal> temporal);
    std::filesystem::path destino_;
    std::unique_ptr<archivos::ArchivoTemporal> temporal_;
    std::unique_ptr<archive, Liberar> zip_;
};

struct EntradaZip {
    std::string nombre;           // as stored, UTF-8 where the zip says so
    std::int64_t modificado = 0;  // seconds since the epoch
};

// Each regular file of a zip, in stored order, with its bytes; stops at the first entry that
// cannot be read, saying why.
Resultado<> leerZip(const std::filesystem::path& ruta,
                    const std::function<void(const EntradaZip& entrada, std::string_view bytes)>& cadaArchivo);

}  // namespace orvendal::zip
