#pragma once

#include <chrono>
#include <ctime>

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

// A moment as UTC calendar fields (thread-safe, unlike std::gmtime).
std::tm horaUtc(std::time_t momento);

}  // namespace orvendal
