/*
 * Converts between paths and UTF-8 strings and trims the ends of names. Passing through
 * std::u8string makes the text UTF-8 whatever the native encoding of paths is.
 */
#include "platform/Rutas.h"

namespace orvendal {

std::filesystem::path rutaDesdeUtf8(std::string_view utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string utf8Generico(const std::filesystem::path& ruta) {
    const std::u8string texto = ruta.generic_u8string();
    return std::string(texto.begin(), texto.end());
}

std::string utf8DeRuta(const std::filesystem::path& ruta) {
    const std::u8string texto = ruta.u8string();
    return std::string(texto.begin(), texto.end());
}

std::string nombreComoSeGuarda(std::string_view nombre) {
    const std::size_t ultimo = nombre.find_last_not_of(kFinalesQueCaen);
    // A name made up only of such characters comes back empty.
    return std::string(nombre.substr(0, ultimo == std::string_view::npos ? 0 : ultimo + 1));
}

}  // namespace orvendal
