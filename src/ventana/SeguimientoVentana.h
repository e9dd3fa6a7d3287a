#pragma once

#include <QObject>
#include <functional>

#include "servicio/Seguimiento.h"

namespace orvendal {

// Runs `llamada` on `destino`'s thread, after what was queued there before; dropped if `destino`
// is gone by then.
void enHilo(QObject& destino, std::function<void()> llamada);

// A routine's progress on its way from the worker's thread to the window's: each call is copied
// and queued to the window's thread, in order, where it reaches the window's model; then
// `mostrar` (the window shows the model again, once for many calls).
class SeguimientoVentana final : public Seguimiento {
  public:
    SeguimientoVentana(QObject& ventana, Seguimiento& modelo, std::function<void()> mostrar);

    void comenzar(Rutina rutina, int etapas) override;
    void previsto(int numero, int elementos) override;
    void etapa(int numero, std::string_view titulo, int elementos) override;
    void parte(int numero, std::string_view titulo) override;
    void elemento(int n, int total, std::string_view nombre) override;
    void avance() override;
    void anotado(const Resultado<>& resultado) override;
    void terminar(Rutina rutina, const Recuento& recuento) override;
    void mensaje(std::string_view texto) override;
    void advertencia(std::string_view texto) override;

  private:
    void enVentana(std::function<void(Seguimiento&)> llamada);
    QObject& ventana_;
    Seguimiento& modelo_;
    std::function<void()> mostrar_;
};

}  // namespace orvendal
