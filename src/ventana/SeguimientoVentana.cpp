/*
 * Carries progress reports from a worker's thread to a model that belongs to the window's thread.
 * Each override packs its arguments into a closure; enVentana posts it through enHilo, and the
 * same method is then called on modelo_ there. The caller never waits for the window.
 */
#include "ventana/SeguimientoVentana.h"

#include <QMetaObject>
#include <string>

#include "servicio/Recuento.h"

namespace orvendal {

void enHilo(QObject& destino, std::function<void()> llamada) {
    // Queued even when the caller is already on that thread, so `llamada` never runs inside this
    // call.
    QMetaObject::invokeMethod(&destino, std::move(llamada), Qt::QueuedConnection);
}

SeguimientoVentana::SeguimientoVentana(QObject& ventana, Seguimiento& modelo, std::function<void()> mostrar)
    : ventana_(ventana), modelo_(modelo), mostrar_(std::move(mostrar)) {}

void SeguimientoVentana::enVentana(std::function<void(Seguimiento&)> llamada) {
    // The closure keeps `this`, so this object has to live as long as the window's event loop can
    // still deliver it.
    enHilo(ventana_, [this, llamada = std::move(llamada)] {
        llamada(modelo_);
        if (mostrar_) mostrar_();
    });
}

void SeguimientoVentana::comenzar(Rutina rutina, int etapas) {
    enVentana([=](Seguimiento& s) { s.comenzar(rutina, etapas); });
}

void SeguimientoVentana::previsto(int numero, int elementos) {
    enVentana([=](Seguimiento& s) { s.previsto(numero, elementos); });
}

void SeguimientoVentana::etapa(int numero, std::string_view titulo, int elementos) {
    // A string_view only borrows its text, which may be gone when the queued call runs; hence the
    // copy into a string.
    enVentana([=, t = std::string(titulo)](Seguimiento& s) { s.etapa(numero, t, elementos); });
}

void SeguimientoVentana::parte(int numero, std::string_view titulo) {
    enVentana([=, t = std::string(titulo)](Seguimiento& s) { s.parte(numero, t); });
}

void SeguimientoVentana::elemento(int n, int total, std::string_view nombre) {
    enVentana([=, t = std::string(nombre)](Seguimiento& s) { s.elemento(n, total, t); });
}

void SeguimientoVentana::avance() {
    enVentana([](Seguimiento& s) { s.avance(); });
}

void SeguimientoVentana::anotado(const Resultado<>& resultado) {
    // The window shows only failures: a stored item is not worth a trip to its thread.
    if (resultado) return;
    enVentana([resultado](Seguimiento& s) { s.anotado(resultado); });
}

void SeguimientoVentana::terminar(Rutina rutina, const Recuento& recuento) {
    enVentana([rutina, recuento](Seguimiento& s) { s.terminar(rutina, recuento); });
}

void SeguimientoVentana::mensaje(std::string_view texto) {
    enVentana([t = std::string(texto)](Seguimiento& s) { s.mensaje(t); });
}

void SeguimientoVentana::advertencia(std::string_view texto) {
    enVentana([t = std::string(texto)](Seguimiento& s) { s.advertencia(t); });
}

}  // namespace orvendal
