#pragma once

#include <string>
#include <string_view>

// Service text is Windows-1252 bytes held in std::string; these helpers are the only places
// that look at it as characters.
namespace orvendal::texto {

std::string cp1252AUtf8(std::string_view bytes);
// Characters outside Windows-1252 become '?'; invalid UTF-8 bytes are taken as Windows-1252 already.
std::string utf8ACp1252(std::string_view utf8);

char mayuscula1252(char c);
std::string mayusculas1252(std::string_view bytes);
bool igualesSinCaso(std::string_view a, std::string_view b);

// Removes every carriage return and line feed.
std::string quitarSaltos(std::string_view texto);
// Removes the space character (only) at both ends.
std::string recortarEspacios(std::string_view texto);
std::string reemplazarTodo(std::string_view texto, std::string_view buscar, std::string_view poner);

}  // namespace orvendal::texto
