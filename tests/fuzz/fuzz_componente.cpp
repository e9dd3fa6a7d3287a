// A service value made a file-name component never holds a separator, "..", a forbidden or a
// control character, is never longer than a name may be, and never names a place outside the
// folder it is put in.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "historico/CarpetaHistorico.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    const std::string valor(reinterpret_cast<const char*>(datos), largo);
    const std::string nombre = orvendal::componente(valor);
    if (nombre.find("..") != std::string::npos || nombre == ".") std::abort();
    for (char c : nombre) {
        auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F || std::strchr("<>:\"/\\|?*", c)) std::abort();
    }
    // No C1 control (U+0080 to U+009F, "\xC2\x80" to "\xC2\x9F" in UTF-8), and room for an ending.
    for (std::size_t i = 0; i + 1 < nombre.size(); ++i)
        if (nombre[i] == '\xC2' && static_cast<unsigned char>(nombre[i + 1]) <= 0x9F) std::abort();
    if (nombre.size() > orvendal::kLargoComponente) std::abort();
    const std::filesystem::path carpeta = "/archivo/57-2026/archivos/salones";
    for (const std::string& archivo : {nombre, nombre + ".html", nombre + "-alumno.jpg"}) {
        auto ruta = (carpeta / archivo).lexically_normal();
        if (ruta.parent_path() != carpeta) std::abort();
    }
    return 0;
}
