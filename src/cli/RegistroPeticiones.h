#pragma once

#include "cli/Terminal.h"
#include "servicio/ObservadorPeticiones.h"

namespace orvendal {

// -v: each request on a line of its own, with its status and time: "GET https://…: 200, 12 ms".
// On a terminal that redraws, the progress line is cleared first and comes back at its next step.
class RegistroPeticiones final : public ObservadorPeticiones {
  public:
    explicit RegistroPeticiones(Flujo destino) : destino_(destino) {}
    void peticion(const PeticionHecha& peticion) override;

  private:
    Flujo destino_;
};

}  // namespace orvendal
