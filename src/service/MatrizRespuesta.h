#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orvendal::matriz {

// The service ends every record, the last one included, with this byte (Windows-1252 "®").
inline constexpr std::string_view kSeparadorRegistro = "\xAE";
inline constexpr std::string_view kSeparadorCampo = ",";
// The work-sheet list separates its fields with these three characters instead.
inline constexpr std::string_view kSeparadorPlanilla = "@|@";

// Splits at every separator: an empty text gives no pieces; n separators give n + 1 pieces.
std::vector<std::string_view> partir(std::string_view texto, std::string_view separador);

inline std::vector<std::string_view> registros(std::string_view texto) { return partir(texto, kSeparadorRegistro); }
inline std::vector<std::string_view> campos(std::string_view registro, std::string_view separador = kSeparadorCampo) {
    return partir(registro, separador);
}

}  // namespace orvendal::matriz
