#include "servicio/Salones.h"

#include "plataforma/Texto.h"
#include "servicio/MatrizRespuesta.h"

namespace orvendal {

std::string lineaSalon(std::string_view id, std::string_view nombre) {
    return std::string(id).append("   : ").append(nombre);
}

void Salones::cargar(std::string_view rta) {
    matriz::cadaRegistro(rta, [&](std::string_view pieza) {
        auto f = matriz::campos(pieza);
        if (f.size() < 2) return;
        lineas_.push_back(lineaSalon(f[0], f[1]));
        std::string id = texto::quitarSaltos(f[0]);
        deLineas_.push_back({id, std::string(f[1])});
        agregar({id, f[1]});
    });
}

}  // namespace orvendal
