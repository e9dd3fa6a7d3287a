#pragma once

#include <string_view>

namespace orvendal {

// The classroom id a line of the classroom list begins with, read as a number: blanks (spaces, tabs, line
// breaks) skipped, digits up to the first character that cannot continue the number. 0 when the
// line does not begin with a number. A number too large for the type stays at its largest.
long long leerSalon(std::string_view linea);

}  // namespace orvendal
