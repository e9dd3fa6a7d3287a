#pragma once

#include <filesystem>
#include <vector>

namespace orvendal {

// The archive root when none is given: $HOME/Orvendal; on Windows "C:\Orvendal", where the
// historics of earlier versions already live.
std::filesystem::path archivoPredeterminado();
// The same as the help shows it.
const char* textoArchivoPredeterminado();

// The folder that holds the user's settings: $XDG_CONFIG_HOME (by default ~/.config); on Windows
// %APPDATA%, the user's roaming application data.
std::filesystem::path carpetaAjustesUsuario();
// The folders that hold the settings for every user, the most important first: each of
// $XDG_CONFIG_DIRS (by default /etc/xdg); on Windows %PROGRAMDATA%.
std::vector<std::filesystem::path> carpetasAjustesSistema();

}  // namespace orvendal
