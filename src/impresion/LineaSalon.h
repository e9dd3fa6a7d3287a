#pragma once

#include <string>
#include <string_view>

namespace orvendal {

struct Salon;

// A classroom as the classroom list shows it: its id, "   : " and its name, without line breaks.
// For display only; the text stays in the encoding its fields are in.
std::string lineaDeSalon(const Salon& salon);

// The classroom a batch asks for (EleccionLote::salon): its id read as a number, as leerSalon
// reads the line that begins with it. 0 when the id is not a number.
long long numeroSalon(const Salon& salon);

// The classroom id a line of the classroom list begins with, read as a number: blanks (spaces, tabs, line
// breaks) skipped, digits up to the first character that cannot continue the number. 0 when the
// line does not begin with a number. A number too large for the type stays at its largest.
long long leerSalon(std::string_view linea);

}  // namespace orvendal
