/*
 * Reads a steady clock, unaffected by changes to the system's time, and leaves UTC conversion to
 * the native layer.
 */
#include "plataforma/Reloj.h"

#include <thread>

#include "plataforma/Nativo.h"

namespace orvendal {

Reloj::Instante Reloj::ahora() const { return std::chrono::steady_clock::now(); }

void Reloj::dormir(std::chrono::milliseconds duracion) { std::this_thread::sleep_for(duracion); }

Reloj& relojSistema() {
    // Built at first use, once even when several threads arrive together.
    static Reloj reloj;
    return reloj;
}

std::tm horaUtc(std::time_t momento) { return nativo::horaUtc(momento); }

}  // namespace orvendal
