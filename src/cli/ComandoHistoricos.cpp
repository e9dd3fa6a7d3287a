#include "cli/ComandoHistoricos.h"

#include "cli/SesionCli.h"
#include "service/Historicos.h"

namespace orvendal {

int historicos(SesionCli& s, std::ostream& out) {
    cargaListaHistoricos(s.modulo);
    for (const auto& h : s.ventana.lstHistoricos) out << h << "\n";
    return kListo;
}

}  // namespace orvendal
