#include "servicio/Salones.h"

#include "plataforma/Texto.h"
#include "servicio/MatrizRespuesta.h"

namespace orvendal {

void Salones::cargar(std::string_view rta) {
    matriz::cadaRegistro(rta, [&](std::string_view pieza) {
        auto f = matriz::campos(pieza);
        if (f.size() < 2) return;
        lineas_.push_back(std::string(f[0]) + "   : " + std::string(f[1]));
        std::string id = texto::quitarSaltos(f[0]);
        agregar({id, f[1]});
    });
}

}  // namespace orvendal
