#pragma once

#include <string>
#include <vector>

#include "plataforma/Resultado.h"

namespace orvendal {

// What a run or a batch produced: every item it tried to store, and those that failed; and
// whether it was stopped before its end.
struct Recuento {
    int elementos = 0;
    std::vector<Fallo> fallos;
    bool cancelada = false;

    void anotar(const Resultado<>& resultado) {
        ++elementos;
        if (!resultado) fallos.push_back(resultado.error());
    }
};

// A cancelled run's closing message: `primera`, then how much it stored before it was stopped.
std::string mensajeCancelada(const char* primera, const Recuento& recuento);

}  // namespace orvendal
