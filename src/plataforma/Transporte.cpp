/*
 * Gives Transporte its default iniciar() and ejecutarTanda(), both built on the virtual pedir()
 * and descargar(). iniciar() packs the request's data, and nothing is sent until terminar() is
 * called. ejecutarTanda() loops on lane 0, telling each outcome to the tanda before asking it for
 * more.
 */
#include "plataforma/Transporte.h"

#include <utility>

namespace orvendal {
namespace {

// Asked for whole once waited for.
class PeticionDiferida final : public PeticionIniciada {
  public:
    PeticionDiferida(Transporte& transporte, std::string direccion, Cabeceras cabeceras, Exigencias exigencias)
        : transporte_(transporte),
          direccion_(std::move(direccion)),
          cabeceras_(std::move(cabeceras)),
          exigencias_(exigencias) {}
    Resultado<RespuestaHttp> terminar(std::stop_token parada) override {
        return transporte_.pedir(direccion_, cabeceras_, std::move(parada), exigencias_);
    }

  private:
    // Held by reference, so the Transporte must outlive the request.
    Transporte& transporte_;
    std::string direccion_;
    Cabeceras cabeceras_;
    Exigencias exigencias_;
};

}  // namespace

std::unique_ptr<PeticionIniciada> Transporte::iniciar(std::string direccion, Cabeceras cabeceras,
                                                      Exigencias exigencias) {
    return std::make_unique<PeticionDiferida>(*this, std::move(direccion), std::move(cabeceras), exigencias);
}

void Transporte::ejecutarTanda(Tanda& tanda, int, std::stop_token parada) {
    while (!tanda.acabado() && !parada.stop_requested()) {
        auto pedido = tanda.siguiente(0);
        if (!pedido) {
            // esperar() has to do the pausing, or this loop would spin; `parada` is looked at
            // again after it.
            tanda.esperar();
            continue;
        }
        if (pedido->destino.empty()) {
            tanda.terminado(0, pedir(pedido->direccion, pedido->cabeceras, parada, pedido->exigencias));
            continue;
        }
        auto descargado = descargar(pedido->direccion, pedido->destino, parada, pedido->exigencias);
        // descargar() gives no status on success, so 200 stands for whichever 2xx arrived.
        if (descargado)
            tanda.terminado(0, RespuestaHttp{200, {}});
        else
            tanda.terminado(0, descargado.error());
    }
}

}  // namespace orvendal
