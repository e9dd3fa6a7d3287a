#pragma once

#include <filesystem>

namespace orvendal {

class Module1;

// The first stage: the two scripts, configuracion.txt and the eight shared images.
// `carpetaArchivos` is the historic's "archivos" folder.
void descargarRecursos(Module1& m, const std::filesystem::path& carpetaArchivos);

// A value as it stands between the double quotes of a script string.
std::string escaparJs(std::string_view valor);

}  // namespace orvendal
