#include "servicio/MatrizRespuesta.h"

namespace orvendal::matriz {

std::vector<std::string_view> partir(std::string_view texto, std::string_view separador) {
    std::vector<std::string_view> piezas;
    if (texto.empty()) return piezas;
    std::size_t desde = 0;
    for (auto pos = texto.find(separador); pos != std::string_view::npos; pos = texto.find(separador, desde)) {
        piezas.push_back(texto.substr(desde, pos - desde));
        desde = pos + separador.size();
    }
    piezas.push_back(texto.substr(desde));
    return piezas;
}

std::size_t contarPiezas(std::string_view texto, std::string_view separador) {
    if (texto.empty()) return 0;
    std::size_t n = 1;
    for (auto pos = texto.find(separador); pos != std::string_view::npos;
         pos = texto.find(separador, pos + separador.size()))
        ++n;
    return n;
}

}  // namespace orvendal::matriz
