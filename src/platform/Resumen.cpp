/*
 * Computes SHA-256 digests in hex, of bytes in memory or of a file fed in block by block; the size
 * reported for a file is counted from the same blocks that were hashed.
 */
#include "platform/Resumen.h"

#include "platform/Archivos.h"

namespace orvendal::resumen {

std::string sha256(std::string_view bytes) {
    Sha256 s;
    s.agregar(bytes);
    return s.hex();
}

Resultado<ResumenArchivo> sha256Archivo(const std::filesystem::path& ruta) {
    Sha256 s;
    ResumenArchivo r;
    auto leido = archivos::leerPorBloques(ruta, [&](std::string_view bloque) {
        s.agregar(bloque);
        r.tamano += bloque.size();
    });
    if (!leido) return leido.error();
    r.sha256 = s.hex();
    return r;
}

}  // namespace orvendal::resumen
