/*
 * The first signal wins the exchange from 0; a later one changes nothing, so SIGINT then SIGTERM
 * still gives 130.
 */
#include "plataforma/Interrupciones.h"

namespace orvendal {

int Interrupciones::salida(int normal) const {
    const int s = senal();
    return s ? 128 + s : normal;
}

bool Interrupciones::recibir(int senal) {
    int ninguna = 0;
    if (!senal_.compare_exchange_strong(ninguna, senal)) return false;
    fuente_.request_stop();
    return true;
}

}  // namespace orvendal
