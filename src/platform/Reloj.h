#pragma once

#include <chrono>

namespace orvendal {

// The time the routines read and the pauses they make; tests give one that moves on command.
class Reloj {
  public:
    using Instante = std::chrono::steady_clock::time_point;
    virtual ~Reloj() = default;
    virtual Instante ahora() const;
    virtual void dormir(std::chrono::milliseconds duracion);
};

// The machine's own clock.
Reloj& relojSistema();

}  // namespace orvendal
