#pragma once

#include "modelo/ModeloVentana.h"

namespace orvendal {

// How the window tells and asks the user: one modal box at a time, over the window. The product's
// are message boxes (CajasMensaje); tests give their own, which record and answer.
class Cajas {
  public:
    virtual ~Cajas() = default;
    // A box with an OK button.
    virtual void mostrar(const Aviso& aviso) = 0;
    // Yes and No; true for Yes.
    virtual bool preguntar(const Aviso& aviso) = 0;
    // Closing while something runs: "Seguir" or "Cancelar y cerrar"; true for the second.
    virtual bool preguntarCierre(const Aviso& aviso) = 0;
};

}  // namespace orvendal
