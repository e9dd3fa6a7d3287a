/*
 * Stores the records of a service reply that have at least three fields, each under its first one.
 */
#include "service/Materias.h"

#include "platform/Texto.h"
#include "service/MatrizRespuesta.h"

namespace orvendal {

void Materias::cargar(std::string_view rta, const std::function<void()>& trasRegistro) {
    for (auto pieza : matriz::registros(rta)) {
        auto f = matriz::campos(pieza);
        if (f.size() >= 3) {
            std::string id = texto::quitarSaltos(f[0]);
            agregar({id, std::string(f[1]), std::string(f[2])}, id);
        }
        // This runs for skipped pieces too, the empty one after the last separator included: two
        // closed records give three calls.
        if (trasRegistro) trasRegistro();
    }
}

}  // namespace orvendal
