#pragma once

#include "ventana/Cajas.h"

class QWidget;

namespace orvendal {

inline constexpr const char* kTituloPrograma = "Historicos Orvendal";

// The window's boxes as QMessageBoxes over `padre`, under the program's title. They show their
// text as written, never as markup: it can carry the service's text.
class CajasMensaje final : public Cajas {
  public:
    explicit CajasMensaje(QWidget& padre) : padre_(padre) {}
    void mostrar(const Aviso& aviso) override;
    bool preguntar(const Aviso& aviso) override;
    bool preguntarCierre(const Aviso& aviso) override;

  private:
    QWidget& padre_;
};

}  // namespace orvendal
