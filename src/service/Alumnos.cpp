/*
 * Splits a service reply into records and stores those with at least two fields under the first
 * one, stripped of line breaks.
 */
#include "service/Alumnos.h"

#include "platform/Texto.h"
#include "service/MatrizRespuesta.h"

namespace orvendal {

void Alumnos::cargar(std::string_view rta) {
    for (auto pieza : matriz::registros(rta)) {
        auto f = matriz::campos(pieza);
        // The empty piece after the last separator has no fields and drops out here.
        if (f.size() < 2) continue;
        std::string id = texto::quitarSaltos(f[0]);
        agregar({id, std::string(f[1])}, id);
    }
}

}  // namespace orvendal
