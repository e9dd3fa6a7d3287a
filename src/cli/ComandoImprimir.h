#pragma once

#include <optional>
#include <ostream>
#include <string>

namespace orvendal {

class SesionCli;
class Shell;

struct EleccionLote {
    std::string tipo;                  // one of the seven kinds, exactly
    std::optional<std::string> salon;  // the classroom id as List1 shows it
    int periodo = 0;                   // 1 to 4; 0: none chosen
    bool soloDescargar = false;
};

// The classroom line chosen by its id: the first List1 line whose text before "   : " (a line
// break in front ignored) is `id`; -1 when there is none.
int lineaDeSalon(const SesionCli& sesion, const std::string& id);

// After the login: chooses on the print panel as `eleccion` says and presses "Imprimir".
int imprimir(SesionCli& sesion, Shell& shell, const EleccionLote& eleccion, std::ostream& out, std::ostream& err);

}  // namespace orvendal
