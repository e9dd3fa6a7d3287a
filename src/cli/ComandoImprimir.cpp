/*
 * Turns the command's options into one batch, runs it and reports how it ended. ComandoImprimir
 * only collects the options and picks CUPS; imprimir() does the work with whatever print system it
 * is handed. There ejecutarLote drives the download through a Tarea and feeds a ColaImpresion, and
 * both speak through one MensajesLote, so their progress shares a line. The queue is waited for
 * before any result is looked at, and failures from either side decide the exit status.
 */
#include "cli/ComandoImprimir.h"

#include <mutex>

#include "arranque/Convenciones.h"
#include "cli/ComandoDescargar.h"
#include "cli/Progreso.h"
#include "cli/SesionCli.h"
#include "descarga/Tarea.h"
#include "impresion/ColaImpresion.h"
#include "impresion/LineaSalon.h"
#include "impresion/Lotes.h"
#include "impresion/SistemaImpresion.h"
#include "servicio/Seguimiento.h"

namespace orvendal {
namespace {

// A batch's messages, each a line, and its progress: the pages fetched and what the queue has
// handed on, on one line redrawn on a terminal, plain lines otherwise. The queue speaks from its
// own thread; ProgresoCli takes the lock for either.
class MensajesLote final : public ProgresoCli, public AvisosCola {
  public:
    MensajesLote(Flujo salida, Flujo progreso, bool silencioso) : ProgresoCli(salida, progreso, silencioso) {}
    void advertencia(std::string_view texto) override {
        std::lock_guard cerrojo(mutex_);
        escribir(progreso_, texto);
    }
    void avance(int hechas, int total) override {
        std::lock_guard cerrojo(mutex_);
        // The rate runs from the queue's first report, not from the construction of this object,
        // so the time before it does not slow the figure.
        if (!empezada_) ritmo_.empezar();
        empezada_ = true;
        const std::string linea = textoAvance(modo_, hechas, total);
        // Kept in cola_ so that dibujar() also shows it when the download redraws the line; the
        // plain line leaves the rate out.
        cola_ = linea + " (" + ritmo_.texto(hechas, total) + ")";
        if (progreso_.escapes)
            dibujar();
        else
            mostrar({}, linea);
    }
    void terminada(const ResumenCola&) override {
        std::lock_guard cerrojo(mutex_);
        // Emptied before erasing, or the next redraw would bring the finished queue's text back.
        cola_.clear();
        borrar();
    }
    void modo(ModoCola modo) { modo_ = modo; }

  private:
    ModoCola modo_ = ModoCola::impresora;
    // Hides the ritmo_ of ProgresoCli: the download and the queue each measure their own rate.
    Ritmo ritmo_;
    bool empezada_ = false;
};

// The session's classroom whose id is `id`, letter for letter.
std::optional<Salon> salonElegido(const Salones& salones, const std::string& id) {
    for (Salon salon : salones)
        if (salon.id == id) return salon;
    return std::nullopt;
}

}  // namespace

ComandoImprimir::ComandoImprimir()
    : Orden("imprimir", "Inicia sesi\u00f3n y descarga (e imprime) un tipo de documento de un sal\u00f3n", true) {}

void ComandoImprimir::declarar(CLI::App& sub) {
    std::string tipos;
    for (const char* t : kTipos) tipos.append(tipos.empty() ? "" : ", ").append(t);
    sub.add_option("--tipo", pedido_.tipo, "Qu\u00e9 imprimir, como lo lista la ventana: " + tipos)
        ->required()
        ->check(arranque::unoDe(std::vector<std::string>(std::begin(kTipos), std::end(kTipos))));
    opcionSalon_ = sub.add_option("--salon", salon_, "Id del sal\u00f3n, como lo muestra la lista de salones");
    sub.add_option("--periodo", pedido_.periodo, "Periodo, de 1 a 4 (boletines)")->check(arranque::enteroEntre(1, 4));
    auto* solo = sub.add_flag("--solo-descargar", pedido_.soloDescargar, "Guarda las p\u00e1ginas sin imprimirlas");
    sub.add_flag("--guardar-pdf", pedido_.guardarPdf,
                 "Guarda cada p\u00e1gina en PDF (y el lote entero en uno), en lugar de imprimirla")
        ->excludes(solo);
}

int ComandoImprimir::ejecutar(SesionCli& s, Flujo out, Flujo err) {
    // count() tells an option given from one left out, which an empty salon_ could not.
    // opcionSalon_ is set by declarar(), so agregar() must have run first.
    if (opcionSalon_->count()) pedido_.salon = salon_;
    auto sistema = crearSistemaCups();
    return imprimir(s, *sistema, OpcionesCola::desde(s.contexto.ajustes, pedido_.guardarPdf), pedido_, out, err);
}

int imprimir(SesionCli& s, SistemaImpresion& sistema, const OpcionesCola& opciones, const PedidoLote& pedido, Flujo out,
             Flujo err) {
    auto tipo = tipoPorNombre(pedido.tipo);
    if (!tipo) return arranque::kUsoIncorrecto;
    // guardarPdf wins if both flags are set; the command line already excludes the pair, but a
    // PedidoLote built elsewhere may carry both.
    EleccionLote eleccion{.tipo = *tipo,
                          .periodo = pedido.periodo,
                          .salida = pedido.guardarPdf      ? SalidaLote::guardarPdf
                                    : pedido.soloDescargar ? SalidaLote::soloDescargar
                                                           : SalidaLote::imprimir};
    // An id that matches no classroom leaves eleccion.salon unset, just as if none had been named,
    // and ejecutarLote decides whether the batch can go on without it.
    if (auto salon = pedido.salon ? salonElegido(s.salones, *pedido.salon) : std::nullopt)
        eleccion.salon = numeroSalon(*salon);

    // Declared before the task and the queue because both keep talking to it: locals are destroyed
    // in reverse order, so it outlives them.
    MensajesLote salida(out, err, s.silencioso);
    salida.modo(opciones.modo);
    Tarea tarea(s.contexto, s.sesion, salida, s.parada);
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
    escribirFallos(lote->fallos, err);
    // The summary is for a queue that handled pages and was not refused; a refusal still makes the
    // exit status kConFallos below.
    if (resumen.paginas > 0 && !resumen.rechazo) out.flujo << paraMostrar(out, lineaResumen(resumen)) << "\n";
    escribirFallos(resumen.fallos, err);
    const bool fallo = !lote->fallos.empty() || !resumen.fallos.empty() || resumen.rechazo;
    return fallo ? arranque::kConFallos : arranque::kListo;
}

}  // namespace orvendal
