#include "service/Historicos.h"

#include "platform/Archivos.h"
#include "platform/Shell.h"
#include "service/Module1.h"

namespace orvendal {

void cargaListaHistoricos(Module1& m) {
    auto carpetas = archivos::listarSubcarpetas(m.ajustes().archivo);
    m.eventos();
    ModeloVentana& v = m.ventana();
    v.lstHistoricos.clear();
    v.lstHistoricosElegido = -1;
    for (const auto& c : carpetas) v.lstHistoricos.push_back(c.string());
}

void elegirHistorico(Module1& m, int indice) {
    ModeloVentana& v = m.ventana();
    if (indice < 0 || indice >= static_cast<int>(v.lstHistoricos.size())) return;
    v.lstHistoricosElegido = indice;
    v.Command4.habilitado = true;
}

void verHistorico(Module1& m, Shell& shell) {
    const ModeloVentana& v = m.ventana();
    if (v.lstHistoricosElegido < 0) return;
    auto error = shell.abrir(v.lstHistoricos[static_cast<std::size_t>(v.lstHistoricosElegido)] + "/index.html");
    if (error) v.mostrar("No se pudo abrir el historico: " + *error);
}

}  // namespace orvendal
