#pragma once

#include <cstddef>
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

// UTF-8 text made harmless to show on a terminal: each control character but TAB (U+0000 to
// U+001F, U+007F) becomes "\xHH", each C1 control (U+0080 to U+009F) "\u00HH", and each byte
// that is not part of well-formed UTF-8 "\xHH" (hex in lower case). Everything else stays as it
// is, backslashes too: the result is for a person to read, not for a program to read back.
std::string escaparControles(std::string_view utf8);
// Removes every control character from UTF-8 text: U+0000 to U+001F (TAB too), U+007F and the
// C1 controls U+0080 to U+009F. Bytes that are not well-formed UTF-8 stay.
std::string quitarControles(std::string_view utf8);
// A UTF-8 file name cut at a character boundary to at most `maximo` bytes. A final extension (a
// dot and 1 to 15 ASCII letters or digits) is kept after the cut, and dots left at the cut before
// it are dropped, so that the cut makes no "..".
std::string acortarNombre(std::string_view utf8, std::size_t maximo);

}  // namespace orvendal::texto
