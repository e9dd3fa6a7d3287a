#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/Terminal.h"

namespace orvendal {

class SesionCli;
class Escritorio;

// What the user asked for: the kind by its name, the classroom by its id, the period.
struct PedidoLote {
    std::string tipo;                  // one of the seven kinds, exactly
    std::optional<std::string> salon;  // the classroom id as the classroom list shows it
    int periodo = 0;                   // 1 to 4; 0: none chosen
    bool soloDescargar = false;
};

// The classroom line of `lineas` chosen by its id: the first whose text before "   : " (a line
// break in front ignored) is `id`; -1 when there is none.
int lineaDeSalon(const std::vector<std::string>& lineas, const std::string& id);

// After the login: the batch as `pedido` says. Its messages go to `out`; a refused choice to `err`
// with exit status 2.
int imprimir(SesionCli& sesion, Escritorio& escritorio, const PedidoLote& pedido, Flujo out, Flujo err);

}  // namespace orvendal
