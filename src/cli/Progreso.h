#pragma once

#include <string>

#include "cli/Terminal.h"
#include "service/Seguimiento.h"

namespace orvendal {

// A routine's progress on the terminal: one line redrawn in place (stage k of all, its caption,
// the item and its place in the stage); otherwise a plain line whenever the caption or the item
// changes. Messages go to `salida`. Service text is escaped on whichever is a terminal.
class ProgresoCli final : public Seguimiento {
  public:
    ProgresoCli(Flujo salida, Flujo progreso);

    void comenzar(Rutina rutina, int etapas) override;
    void etapa(int numero, std::string_view titulo, int elementos) override;
    void parte(int numero, std::string_view titulo) override;
    void elemento(int n, int total, std::string_view nombre) override;
    void mensaje(std::string_view texto) override;
    void terminar(Rutina rutina, const Recuento& recuento) override;

  private:
    void cambiarTitulo(std::string_view titulo);
    void dibujar();
    void borrar();

    Flujo salida_;
    Flujo progreso_;
    int etapas_ = 0;
    int etapa_ = 0;
    std::string titulo_;
    std::string elemento_;
    bool dibujado_ = false;
};

}  // namespace orvendal
