#pragma once

#include <CLI/CLI.hpp>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "plataforma/Resultado.h"

namespace orvendal::arranque {

// One `clave = valor` line of a settings file.
struct LineaAjuste {
    std::string clave;
    std::string valor;
    std::filesystem::path archivo;
    int numero = 0;
};

// $XDG_CONFIG_HOME/orvendal/orvendal.conf (by default ~/.config/orvendal/orvendal.conf); on
// Windows %APPDATA%\orvendal\orvendal.conf.
std::filesystem::path archivoUsuario();
// orvendal/orvendal.conf in each folder of $XDG_CONFIG_DIRS (by default /etc/xdg), the first of
// them the most important; on Windows the one %PROGRAMDATA%\orvendal\orvendal.conf.
std::vector<std::filesystem::path> archivosSistema();
// Every settings file in the order they are read, each over the ones before: the system's, the
// user's last.
std::vector<std::filesystem::path> archivosAjustes();

// The lines of a settings file, none when there is none. Blank lines and lines starting with '#'
// are skipped; any other line without "=", or with no key or no value, is refused as
// "ARCHIVO:LÍNEA: motivo" (in Fallo::que and Fallo::motivo).
Resultado<std::vector<LineaAjuste>> leerAjustes(const std::filesystem::path& archivo);

// The settings of `app` (its options that have a variable too) that neither their option nor
// their variable gave, taken from `archivos`: the last line for a key wins. Every line is checked
// as the option checks its value, even where the option or the variable wins. A key that names
// no setting is refused, unless it is among `ajenos` (the settings of another of the programs).
Resultado<> aplicarAjustes(CLI::App& app, const std::vector<std::filesystem::path>& archivos,
                           const std::set<std::string>& ajenos = {});

// The keys the settings file takes for `app`: the long names of its options with a variable.
std::set<std::string> clavesAjustes(const CLI::App& app);

// Sets `clave = valor` in `archivo`, in place of its line for that key or at the end, keeping
// every other line; the folders are made and the file is replaced in one step.
Resultado<> guardarAjuste(const std::filesystem::path& archivo, std::string_view clave, std::string_view valor);

}  // namespace orvendal::arranque
