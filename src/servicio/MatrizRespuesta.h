#pragma once

#include <string>
#include <string_view>
#include <utility>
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

// The pieces partir() gives, one at a time to `f`, none of them held: a list of a million
// records costs no index of its own.
template <class F>
void cadaPieza(std::string_view texto, std::string_view separador, F&& f) {
    if (texto.empty()) return;
    std::size_t desde = 0;
    for (auto pos = texto.find(separador); pos != std::string_view::npos; pos = texto.find(separador, desde)) {
        f(texto.substr(desde, pos - desde));
        desde = pos + separador.size();
    }
    f(texto.substr(desde));
}
template <class F>
void cadaRegistro(std::string_view texto, F&& f) {
    cadaPieza(texto, kSeparadorRegistro, std::forward<F>(f));
}
// How many pieces partir() gives.
std::size_t contarPiezas(std::string_view texto, std::string_view separador);
inline std::vector<std::string_view> campos(std::string_view registro, std::string_view separador = kSeparadorCampo) {
    return partir(registro, separador);
}

}  // namespace orvendal::matriz
