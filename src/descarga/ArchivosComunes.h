#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace orvendal {

class Tarea;

// The first stage: the two scripts, configuracion.txt and the eight shared images.
// `carpetaArchivos` is the historic's "archivos" folder.
void descargarArchivosComunes(Tarea& tarea, const std::filesystem::path& carpetaArchivos);

// A value as it stands between the double quotes of a script string.
std::string escaparJs(std::string_view valor);

}  // namespace orvendal
