#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace orvendal {

// Paths to and from the UTF-8 text the core holds. A path built from a plain std::string (or
// read back with .string()) goes through the system's narrow code page on Windows, which turns
// "ESPAÑOL" into mojibake; these never do.
std::filesystem::path rutaDesdeUtf8(std::string_view utf8);
// What separates a path's parts in text a person gives: "/", and on Windows "\\" too.
#if defined(_WIN32)
inline constexpr const char* kSeparadores = "/\\";
#else
inline constexpr const char* kSeparadores = "/";
#endif
std::string utf8DeRuta(const std::filesystem::path& ruta);
// What the system drops from the end of a file or folder name as it stores it: Windows keeps
// "Bogot\u00e1 D.C." as "Bogot\u00e1 D.C".
#if defined(_WIN32)
inline constexpr const char* kFinalesQueCaen = ". ";
#else
inline constexpr const char* kFinalesQueCaen = "";
#endif
// A UTF-8 name as the system will store it, so that what records or links it names the file
// the system keeps.
std::string nombreComoSeGuarda(std::string_view nombre);
// The same with forward slashes on every system, as records and addresses write a relative path.
std::string utf8Generico(const std::filesystem::path& ruta);
// utf8Generico() of `ruta` relative to `base`, as lexically_relative() makes it; a path made by
// adding plain names to `base` (no "." or ".." among them) is cut from it as text, which a
// download does for every file it stores.
std::string utf8Relativa(const std::filesystem::path& ruta, const std::filesystem::path& base);

}  // namespace orvendal
