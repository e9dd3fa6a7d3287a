#pragma once

#include <optional>
#include <string_view>

namespace orvendal {

// A paper a page is rendered on, by its name in the settings, its size and its PWG media name
// (what CUPS is told with the job).
struct Papel {
    const char* nombre;
    double anchoMm;
    double altoMm;
    const char* pwg;
};

// Oficio is the Colombian one, 8.5 x 13 in (the schools' legal paper), not the 8.5 x 14 in legal.
inline constexpr Papel kCarta{"carta", 215.9, 279.4, "na_letter_8.5x11in"};
inline constexpr Papel kOficio{"oficio", 215.9, 330.2, "na_foolscap_8.5x13in"};
inline constexpr Papel kA4{"a4", 210.0, 297.0, "iso_a4_210x297mm"};
inline constexpr Papel kPapeles[] = {kCarta, kOficio, kA4};

// The paper named "carta", "oficio" or "a4"; nothing for any other text.
std::optional<Papel> papelPorNombre(std::string_view nombre);

// A paper of the size a destination gives as its default (hundredths of a millimetre): one of
// kPapeles when it is one, else that size with no name, which CUPS is not told again.
Papel papelDeMedidas(int anchoCentesimas, int altoCentesimas);

}  // namespace orvendal
