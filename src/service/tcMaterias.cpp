/*
 * Reads a service reply into subject records keyed by their cleaned id. A record with fewer than
 * three fields is not added, yet the events callback still runs for it, so a long load keeps
 * calling back.
 */
#include "service/tcMaterias.h"

#include "service/MatrizRespuesta.h"
#include "service/Module1.h"

namespace orvendal {

tcMaterias::Registro tcMaterias::Add(const std::string& id, const std::string& nombre, const std::string& area,
                                     const std::string& sKey) {
    return agregar(std::make_shared<tcUnaMateria>(tcUnaMateria{id, nombre, area}), sKey);
}

void tcMaterias::cargar(const std::string& rta) {
    for (auto pieza : matriz::registros(rta)) {
        auto f = matriz::campos(pieza);
        if (f.size() >= 3) {
            std::string id = quitarSaltos(f[0]);
            Add(id, std::string(f[1]), std::string(f[2]), id);
        }
        if (eventos_) eventos_();
    }
}

}  // namespace orvendal
