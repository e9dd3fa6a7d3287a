#include "servicio/ObservadorPeticiones.h"

namespace orvendal {

std::string sinClave(std::string_view direccion) {
    std::string texto(direccion);
    const auto consulta = texto.find('?');
    if (consulta == std::string::npos) return texto;
    for (std::size_t i = consulta; i != std::string::npos && i < texto.size(); i = texto.find('&', i + 1)) {
        if (texto.compare(i + 1, 4, "pwd=") != 0) continue;
        const std::size_t inicio = i + 5;
        const std::size_t fin = std::min(texto.find('&', inicio), texto.size());
        texto.replace(inicio, fin - inicio, "***");
    }
    return texto;
}

void avisarPeticion(ObservadorPeticiones* observador, const Reloj& reloj, Reloj::Instante inicio,
                    std::string_view direccion, long estado, std::string_view fallo) {
    if (!observador) return;
    observador->peticion({.metodo = "GET",
                          .direccion = sinClave(direccion),
                          .estado = estado,
                          .fallo = fallo,
                          .duracion = std::chrono::duration_cast<std::chrono::milliseconds>(reloj.ahora() - inicio)});
}

}  // namespace orvendal
