#include "servicio/Materias.h"

#include "plataforma/Texto.h"
#include "servicio/MatrizRespuesta.h"

namespace orvendal {

void Materias::cargar(std::string_view rta) {
    matriz::cadaRegistro(rta, [&](std::string_view pieza) {
        auto f = matriz::campos(pieza);
        if (f.size() >= 3) {
            std::string id = texto::quitarSaltos(f[0]);
            agregar({id, f[1], f[2]});
        }
    });
}

}  // namespace orvendal
