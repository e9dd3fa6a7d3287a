#include "cli/ComandoImprimir.h"

#include "arranque/Opciones.h"
#include "cli/ComandoDescargar.h"
#include "cli/SesionCli.h"
#include "printing/LineaSalon.h"
#include "printing/Lotes.h"
#include "service/Seguimiento.h"
#include "service/Tarea.h"

namespace orvendal {
namespace {

// A batch's messages, each a line; no progress.
class MensajesCli final : public Seguimiento {
  public:
    explicit MensajesCli(Flujo salida) : salida_(salida) {}
    void mensaje(std::string_view texto) override { salida_.flujo << paraMostrar(salida_, texto) << "\n"; }

  private:
    Flujo salida_;
};

}  // namespace

int lineaDeSalon(const std::vector<std::string>& lineas, const std::string& id) {
    for (std::size_t i = 0; i < lineas.size(); ++i) {
        std::string_view linea = lineas[i];
        if (linea.starts_with("\r\n")) linea.remove_prefix(2);
        if (linea.substr(0, linea.find("   : ")) == id) return static_cast<int>(i);
    }
    return -1;
}

int imprimir(SesionCli& s, Escritorio& escritorio, const PedidoLote& pedido, Flujo out, Flujo err) {
    auto tipo = tipoPorNombre(pedido.tipo);
    if (!tipo) return arranque::kUsoIncorrecto;
    EleccionLote eleccion{.tipo = *tipo, .periodo = pedido.periodo, .imprimir = !pedido.soloDescargar};
    const auto& lineas = s.salones.lineas();
    if (int linea = pedido.salon ? lineaDeSalon(lineas, *pedido.salon) : -1; linea >= 0)
        eleccion.salon = leerSalon(lineas[static_cast<std::size_t>(linea)]);

    MensajesCli mensajes(out);
    Tarea tarea(s.contexto, s.sesion, mensajes);
    auto lote = ejecutarLote(tarea, escritorio, eleccion);
    if (!lote) {
        err.flujo << mensajeRechazo(lote.error()) << "\n";
        return lote.error() == RechazoLote::historicoOcupado ? arranque::kConFallos : arranque::kUsoIncorrecto;
    }
    escribirFallos(lote.valor(), err);
    return lote->fallos.empty() ? arranque::kListo : arranque::kConFallos;
}

}  // namespace orvendal
