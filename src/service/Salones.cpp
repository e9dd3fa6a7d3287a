#include "service/Salones.h"

#include "platform/Texto.h"
#include "service/MatrizRespuesta.h"

namespace orvendal {

void Salones::cargar(std::string_view rta) {
    for (auto pieza : matriz::registros(rta)) {
        auto f = matriz::campos(pieza);
        if (f.size() < 2) continue;
        lineas_.push_back(std::string(f[0]) + "   : " + std::string(f[1]));
        std::string id = texto::quitarSaltos(f[0]);
        agregar({id, std::string(f[1])}, id);
    }
}

}  // namespace orvendal
