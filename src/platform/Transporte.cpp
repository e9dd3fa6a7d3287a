/*
 * Runs a batch one request at a time, as slot 0: takes the next request, fetches it into memory or
 * into a file, and reports the outcome, until the batch is finished.
 */
#include "platform/Transporte.h"

namespace orvendal {

void Transporte::ejecutarLote(Lote& lote, int) {
    while (!lote.acabado()) {
        auto pedido = lote.siguiente(0);
        if (!pedido) {
            lote.esperar(false);
            continue;
        }
        const Espera espera = [&lote] { lote.esperar(true); };
        if (pedido->destino.empty()) {
            lote.terminado(0, pedir(pedido->direccion, pedido->cabeceras, espera, pedido->exigencias));
            continue;
        }
        auto descargado = descargar(pedido->direccion, pedido->destino, espera, pedido->exigencias);
        // The body is already in the file, so success is reported with an empty one.
        if (descargado)
            lote.terminado(0, RespuestaHttp{200, {}});
        else
            lote.terminado(0, descargado.error());
    }
}

}  // namespace orvendal
