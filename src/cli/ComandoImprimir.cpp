#include "cli/ComandoImprimir.h"

#include <mutex>

#include "arranque/Opciones.h"
#include "cli/ComandoDescargar.h"
#include "cli/SesionCli.h"
#include "printing/ColaImpresion.h"
#include "printing/LineaSalon.h"
#include "printing/Lotes.h"
#include "service/Seguimiento.h"
#include "service/Tarea.h"

namespace orvendal {
namespace {

// A batch's messages, each a line, and its queue's progress: one line redrawn on a terminal,
// plain lines otherwise. The queue speaks from its own thread, so every write takes the lock.
class MensajesLote final : public Seguimiento, public AvisosCola {
  public:
    MensajesLote(Flujo salida, Flujo progreso) : salida_(salida), progreso_(progreso) {}
    void mensaje(std::string_view texto) override { escribir(salida_, texto); }
    void advertencia(std::string_view texto) override { escribir(progreso_, texto); }
    void avance(int hechas, int total) override {
        std::lock_guard cerrojo(mutex_);
        const std::string linea = textoAvance(modo_, hechas, total);
        if (progreso_.terminal) {
            progreso_.flujo << "\r\033[K" << linea << std::flush;
            dibujado_ = true;
        } else {
            progreso_.flujo << linea << "\n";
        }
    }
    void terminada(const ResumenCola&) override {
        std::lock_guard cerrojo(mutex_);
        borrar();
    }
    void modo(ModoCola modo) { modo_ = modo; }

  private:
    void escribir(const Flujo& destino, std::string_view texto) {
        std::lock_guard cerrojo(mutex_);
        borrar();
        destino.flujo << paraMostrar(destino, texto) << "\n";
    }
    void borrar() {
        if (dibujado_) progreso_.flujo << "\r\033[K" << std::flush;
        dibujado_ = false;
    }

    Flujo salida_;
    Flujo progreso_;
    std::mutex mutex_;
    ModoCola modo_ = ModoCola::impresora;
    bool dibujado_ = false;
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

int imprimir(SesionCli& s, SistemaImpresion& sistema, const OpcionesCola& opciones, const PedidoLote& pedido, Flujo out,
             Flujo err) {
    auto tipo = tipoPorNombre(pedido.tipo);
    if (!tipo) return arranque::kUsoIncorrecto;
    EleccionLote eleccion{.tipo = *tipo,
                          .periodo = pedido.periodo,
                          .salida = pedido.guardarPdf      ? SalidaLote::guardarPdf
                                    : pedido.soloDescargar ? SalidaLote::soloDescargar
                                                           : SalidaLote::imprimir};
    const auto& lineas = s.salones.lineas();
    if (int linea = pedido.salon ? lineaDeSalon(lineas, *pedido.salon) : -1; linea >= 0)
        eleccion.salon = leerSalon(lineas[static_cast<std::size_t>(linea)]);

    MensajesLote salida(out, err);
    salida.modo(opciones.modo);
    Tarea tarea(s.contexto, s.sesion, salida);
    ColaImpresion cola(opciones, sistema, salida);
    auto lote = ejecutarLote(tarea, cola, eleccion);
    // Every job is handed on (or failed) before the program ends: nothing comes after the prompt.
    const ResumenCola resumen = cola.esperar();
    if (!lote) {
        err.flujo << mensajeRechazo(lote.error()) << "\n";
        return lote.error() == RechazoLote::sinSalon || lote.error() == RechazoLote::sinPeriodo
                   ? arranque::kUsoIncorrecto
                   : arranque::kConFallos;
    }
    escribirFallos(lote.valor(), err);
    if (resumen.paginas > 0 && !resumen.rechazo) out.flujo << paraMostrar(out, lineaResumen(resumen)) << "\n";
    for (const auto& f : resumen.fallos)
        err.flujo << "fallo: " << paraMostrar(err, f.que) << " (" << paraMostrar(err, f.motivo) << ")\n";
    const bool fallo = !lote->fallos.empty() || !resumen.fallos.empty() || resumen.rechazo;
    return fallo ? arranque::kConFallos : arranque::kListo;
}

}  // namespace orvendal
