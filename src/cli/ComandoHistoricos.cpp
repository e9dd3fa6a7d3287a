#include "cli/ComandoHistoricos.h"

#include "arranque/Opciones.h"
#include "cli/SesionCli.h"
#include "service/Historicos.h"

namespace orvendal {

int historicos(SesionCli& s, std::ostream& out) {
    for (const auto& h : listarHistoricos(s.contexto.ajustes.archivo)) out << h.string() << "\n";
    return arranque::kListo;
}

}  // namespace orvendal
