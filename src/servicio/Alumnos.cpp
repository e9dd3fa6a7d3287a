#include "servicio/Alumnos.h"

#include "plataforma/Texto.h"
#include "servicio/MatrizRespuesta.h"

namespace orvendal {

void Alumnos::cargar(std::string_view rta) {
    matriz::cadaRegistro(rta, [&](std::string_view pieza) {
        auto f = matriz::campos(pieza);
        if (f.size() < 2) return;
        std::string id = texto::quitarSaltos(f[0]);
        agregar({id, f[1]});
    });
}

}  // namespace orvendal
