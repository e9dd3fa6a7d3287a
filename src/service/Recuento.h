#pragma once

#include <string>
#include <vector>

#include "platform/Resultado.h"

namespace orvendal {

// What a run or a batch produced: every item it tried to store, and those that failed.
struct Recuento {
    int elementos = 0;
    std::vector<Fallo> fallos;

    void anotar(const Resultado<>& resultado) {
        ++elementos;
        if (!resultado) fallos.push_back(resultado.error());
    }
};

}  // namespace orvendal
