#pragma once

#include <filesystem>
#include <vector>

#include "plataforma/Resultado.h"

namespace orvendal {

class Escritorio;

// The historics on disk: the full path of every folder under the archive root but the program's
// own (.orvendal), by name. A missing root gives none; a root that cannot be read fails, its
// motivo the message to show (naming the folder and the system's reason).
Resultado<std::vector<std::filesystem::path>> listarHistoricos(const std::filesystem::path& raiz);

// Opens a historic's "index.html" with the desktop's "open".
Resultado<> verHistorico(Escritorio& escritorio, const std::filesystem::path& historico);

}  // namespace orvendal
