/*
 * Computes SHA-256 over text or a whole file and converts digests to and from hex. All hashing
 * goes through Sha256: bytes are added in order, then read out as hex.
 */
#include "plataforma/Resumen.h"

#include "plataforma/Archivos.h"

namespace orvendal::resumen {

std::string sha256(std::string_view bytes) {
    Sha256 s;
    s.agregar(bytes);
    return s.hex();
}

Digesto digestoDeHex(std::string_view hex) {
    auto cifra = [](char c) -> unsigned {
        if (c >= '0' && c <= '9') return static_cast<unsigned>(c - '0');
        if (c >= 'a' && c <= 'f') return static_cast<unsigned>(c - 'a' + 10);
        if (c >= 'A' && c <= 'F') return static_cast<unsigned>(c - 'A' + 10);
        return 0;
    };
    Digesto d{};
    // "7f" gives 7 << 4 | 15 = 127. Short text leaves the remaining bytes at zero, an unpaired
    // last digit is ignored, and a character that is not hex counts as 0 without an error.
    for (std::size_t i = 0; i < d.size() && 2 * i + 1 < hex.size(); ++i)
        d[i] = static_cast<unsigned char>(cifra(hex[2 * i]) << 4 | cifra(hex[2 * i + 1]));
    return d;
}

std::string hexDeDigesto(const Digesto& digesto) {
    static constexpr char kCifras[] = "0123456789abcdef";
    std::string texto(2 * digesto.size(), '0');
    for (std::size_t i = 0; i < digesto.size(); ++i) {
        texto[2 * i] = kCifras[digesto[i] >> 4];
        texto[2 * i + 1] = kCifras[digesto[i] & 0xF];
    }
    return texto;
}

Resultado<ResumenArchivo> sha256Archivo(const std::filesystem::path& ruta) {
    Sha256 s;
    ResumenArchivo r;
    auto leido = archivos::leerPorBloques(ruta, [&](std::string_view bloque) {
        s.agregar(bloque);
        // Counted from the very bytes hashed, so size and digest describe the same reading.
        r.tamano += bloque.size();
    });
    if (!leido) return leido.error();
    r.sha256 = s.hex();
    return r;
}

}  // namespace orvendal::resumen
