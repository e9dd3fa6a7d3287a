/*
 * Appends what a routine reports to lists, in the order it comes, so a test can compare them
 * afterwards; the caption and the count of items done hold only the current state.
 */
#include "apoyo/SeguimientoGrabado.h"

namespace orvendal::pruebas {

void SeguimientoGrabado::comenzar(Rutina rutina, int) { rutinas.push_back(rutina); }

void SeguimientoGrabado::etapa(int numero, std::string_view titulo, int elementos) {
    etapas.push_back({numero, std::string(titulo), elementos});
    rotulo = titulo;
    hechos = 0;
}

void SeguimientoGrabado::parte(int, std::string_view titulo) { rotulo = titulo; }

void SeguimientoGrabado::elemento(int n, int total, std::string_view nombre) {
    elementos.push_back(std::string(nombre) + sufijoProgreso(n, total));
    // Calling an empty std::function throws, so a test may leave the hook unset.
    if (alElemento) alElemento(n);
}

void SeguimientoGrabado::avance() { ++hechos; }

void SeguimientoGrabado::terminar(Rutina, const Recuento& recuento) { terminadas.push_back(recuento); }

void SeguimientoGrabado::mensaje(std::string_view texto) { mensajes.emplace_back(texto); }

void SeguimientoGrabado::advertencia(std::string_view texto) {
    // Kept in both lists, so `mensajes` preserves a warning's place among the plain messages.
    mensajes.emplace_back(texto);
    advertencias.emplace_back(texto);
}

}  // namespace orvendal::pruebas
