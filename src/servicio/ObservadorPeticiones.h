#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "plataforma/Reloj.h"

namespace orvendal {

// One request to the service as it ended. The address never carries the password.
struct PeticionHecha {
    std::string_view metodo;
    std::string direccion;
    long estado = 0;         // the reply's status; 0 for a file download (judged whole) or none
    std::string_view fallo;  // why it failed; empty when it did not
    std::chrono::milliseconds duracion{};
};

// Told of every request (each attempt, and each file download) as it ends; for a front end that
// shows them as they go.
class ObservadorPeticiones {
  public:
    virtual ~ObservadorPeticiones() = default;
    virtual void peticion(const PeticionHecha& peticion) = 0;
};

// `direccion` with the value of the login's password ("pwd=") replaced by "***".
std::string sinClave(std::string_view direccion);

// Tells `observador`, when there is one, of a request that began at `inicio` on `reloj`.
void avisarPeticion(ObservadorPeticiones* observador, const Reloj& reloj, Reloj::Instante inicio,
                    std::string_view direccion, long estado, std::string_view fallo);

}  // namespace orvendal
