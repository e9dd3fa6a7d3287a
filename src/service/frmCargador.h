#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "service/Module1.h"

namespace orvendal {

// What one conectar call ended with.
struct Respuesta {
    std::string texto;           // the last reply's bytes as they came (kept from before when unreadable)
    bool fallo = false;          // the last attempt failed in transport or got a status outside 200-299
    bool todosFallaron = false;  // every attempt did
    int intentos = 0;            // requests made
    std::string direccion{};     // the last address requested
    std::string motivo{};        // why the last attempt failed
};

// The loader every routine that talks to the service creates for itself.
class frmCargador {
  public:
    explicit frmCargador(Module1& modulo) : m_(modulo) {}

    // One service request: up to 4 attempts while the reply is shorter than 8 bytes and is not
    // exactly "SI" or "NO". `azarT` adds the cache-buster "azar".
    Respuesta conectar(const std::string& URL, const std::string& parametros, bool azarT);

    std::int16_t contadorSegundos() const { return contadorSegundos_; }
    bool abierto() const { return abierto_; }

    static std::string direccion(const std::string& URL, const std::string& parametros, bool azarT, long azar);

  private:
    void abrir();
    void tic();

    Module1& m_;
    std::int16_t contadorSegundos_ = 0;
    bool abierto_ = false;
    std::chrono::steady_clock::time_point ultimoTic_;
};

}  // namespace orvendal
