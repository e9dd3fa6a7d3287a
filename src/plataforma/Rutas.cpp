/*
 * Moves names between filesystem paths and UTF-8 std::string by copying them through
 * std::u8string. utf8Relativa() first tries to cut the base off as native text, and falls back to
 * lexically_relative() when what is left is not made of plain names; both ways end in the generic
 * form. The work is done on the text of the paths alone: the disk is not consulted and no state is
 * kept.
 */
#include "plataforma/Rutas.h"

namespace orvendal {

std::filesystem::path rutaDesdeUtf8(std::string_view utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string utf8Generico(const std::filesystem::path& ruta) {
    const std::u8string texto = ruta.generic_u8string();
    return std::string(texto.begin(), texto.end());
}

namespace {

// A relative path of names as utf8Generico() writes it: on a system whose paths are bytes
// between '/', its text as it is.
[[maybe_unused]] std::string genericoDe(std::string_view nombres) { return std::string(nombres); }
[[maybe_unused]] std::string genericoDe(std::wstring_view nombres) {
    return utf8Generico(std::filesystem::path(std::wstring(nombres)));
}

}  // namespace

std::string utf8Relativa(const std::filesystem::path& ruta, const std::filesystem::path& base) {
    using Texto = std::filesystem::path::string_type;
    constexpr auto kSeparador = std::filesystem::path::preferred_separator;
    const Texto& r = ruta.native();
    const Texto& b = base.native();
    // The base must end right at a separator of `ruta` with something after it: with base "/a/b",
    // "/a/b/c" leaves "c", while "/a/bc" and "/a/b/" go to lexically_relative(). The size test
    // comes first to keep r[b.size()] within the text.
    if (!b.empty() && b.back() != kSeparador && r.size() > b.size() + 1 && r[b.size()] == kSeparador &&
        r.compare(0, b.size(), b) == 0) {
        const std::basic_string_view<Texto::value_type> resto(r.data() + b.size() + 1, r.size() - b.size() - 1);
        // Names only: none empty (a doubled or last separator), "." or "..", nor anything a
        // system could take for a drive.
        bool nombres = true;
        // The `<=` gives one more turn after a last separator: "c/" then yields an empty name and
        // is turned down, while "c" leaves `desde` at 2, past its size of 1.
        for (std::size_t desde = 0; nombres && desde <= resto.size();) {
            std::size_t fin = desde;
            while (fin < resto.size() && resto[fin] != '/' && resto[fin] != kSeparador) {
                if (resto[fin] == ':') nombres = false;
                ++fin;
            }
            const auto nombre = resto.substr(desde, fin - desde);
            if (nombre.empty() || (nombre.size() == 1 && nombre[0] == '.') ||
                (nombre.size() == 2 && nombre[0] == '.' && nombre[1] == '.'))
                nombres = false;
            desde = fin + 1;
        }
        if (nombres) return genericoDe(resto);
    }
    return utf8Generico(ruta.lexically_relative(base));
}

std::string utf8DeRuta(const std::filesystem::path& ruta) {
    const std::u8string texto = ruta.u8string();
    return std::string(texto.begin(), texto.end());
}

std::string nombreComoSeGuarda(std::string_view nombre) {
    const std::size_t ultimo = nombre.find_last_not_of(kFinalesQueCaen);
    // npos means that no character stays, so the result is empty.
    return std::string(nombre.substr(0, ultimo == std::string_view::npos ? 0 : ultimo + 1));
}

}  // namespace orvendal
