/*
 * Reads a service reply into classroom records keyed by their cleaned id, skipping those with
 * fewer than two fields. The window's line is built from the fields as received: 101 and "Primero
 * A" give "101   : Primero A".
 */
#include "service/tcSalones.h"

#include "platform/Texto.h"
#include "service/MatrizRespuesta.h"
#include "service/ModeloVentana.h"
#include "service/Module1.h"

namespace orvendal {

tcSalones::Registro tcSalones::Add(const std::string& id, const std::string& salon, const std::string& sKey) {
    return agregar(std::make_shared<tcUnSalon>(tcUnSalon{id, salon}), sKey);
}

void tcSalones::cargar(const std::string& rta) {
    for (auto pieza : matriz::registros(rta)) {
        auto f = matriz::campos(pieza);
        if (f.size() < 2) continue;
        if (ventana_) ventana_->List1.push_back(texto::cp1252AUtf8(std::string(f[0]) + "   : " + std::string(f[1])));
        std::string id = quitarSaltos(f[0]);
        Add(id, std::string(f[1]), id);
    }
}

}  // namespace orvendal
