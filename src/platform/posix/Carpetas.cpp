/*
 * Gives the default archive root, under $HOME or, when that is unset or empty, under the current
 * directory.
 */
#include "platform/Carpetas.h"

#include <cstdlib>

namespace orvendal {

std::filesystem::path archivoPredeterminado() {
    const char* casa = std::getenv("HOME");
    return std::filesystem::path(casa && *casa ? casa : ".") / "Orvendal";
}

const char* textoArchivoPredeterminado() { return "$HOME/Orvendal"; }

}  // namespace orvendal
