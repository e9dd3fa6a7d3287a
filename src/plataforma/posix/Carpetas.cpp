/*
 * Works out default folders from environment variables, where an empty variable counts the same as
 * an unset one. Nothing is created or checked on disk, and without HOME the user's paths start at
 * the current directory.
 */
#include "plataforma/Carpetas.h"

#include <cstdlib>
#include <string>
#include <string_view>

namespace orvendal {
namespace {

namespace fs = std::filesystem;

std::string variable(const char* nombre) {
    const char* valor = std::getenv(nombre);
    return valor ? valor : "";
}

}  // namespace

fs::path archivoPredeterminado() {
    const char* casa = std::getenv("HOME");
    return fs::path(casa && *casa ? casa : ".") / "Orvendal";
}

const char* textoArchivoPredeterminado() { return "$HOME/Orvendal"; }

fs::path carpetaAjustesUsuario() {
    fs::path base = variable("XDG_CONFIG_HOME");
    // A relative value is to be ignored, as the base directory rules say.
    if (base.empty() || base.is_relative()) {
        const std::string casa = variable("HOME");
        base = fs::path(casa.empty() ? "." : casa) / ".config";
    }
    return base;
}

std::vector<fs::path> carpetasAjustesSistema() {
    std::string lista = variable("XDG_CONFIG_DIRS");
    if (lista.empty()) lista = "/etc/xdg";
    std::vector<fs::path> carpetas;
    // Cuts the list at each ":" and keeps the absolute pieces in their order: "/a::b:/c" gives
    // "/a" and "/c". A list with none falls back to /etc/xdg, so the result is never empty.
    std::string_view resto = lista;
    for (;;) {
        const auto dos = resto.find(':');
        const fs::path carpeta = resto.substr(0, dos);
        if (carpeta.is_absolute()) carpetas.push_back(carpeta);
        if (dos == std::string_view::npos) break;
        resto.remove_prefix(dos + 1);
    }
    if (carpetas.empty()) carpetas.push_back("/etc/xdg");
    return carpetas;
}

}  // namespace orvendal
