#pragma once

#include <optional>
#include <string>

#include "cli/Orden.h"

namespace orvendal {

class SistemaImpresion;
struct OpcionesCola;

// What the user asked for: the kind by its name, the classroom by its id, the period.
struct PedidoLote {
    std::string tipo;                  // one of the seven kinds, exactly
    std::optional<std::string> salon;  // the classroom id as the classroom list shows it, exactly
    int periodo = 0;                   // 1 to 4; 0: none chosen
    bool soloDescargar = false;
    bool guardarPdf = false;
};

// imprimir --tipo T [--salon S] [--periodo P]: after the login, a batch of one kind of document
// for a classroom, printed through CUPS (imprimir() below), saved as PDF or only stored.
class ComandoImprimir final : public Orden {
  public:
    ComandoImprimir();
    bool detenible() const override { return true; }
    int ejecutar(SesionCli& sesion, Flujo out, Flujo err) override;

  protected:
    void declarar(CLI::App& sub) override;

  private:
    PedidoLote pedido_;
    std::string salon_;
    CLI::Option* opcionSalon_ = nullptr;
};

// After the login: the batch as `pedido` says, then its print queue to the end. The batch's
// messages go to `out`, what will not work (no printer) to `err` at once; the queue's progress
// ("Imprimiendo N de M") to `err`, its summary to `out` and each page that failed to `err`. A
// refused choice goes to `err` with exit status 2. `opciones` is the queue's, from the settings.
int imprimir(SesionCli& sesion, SistemaImpresion& sistema, const OpcionesCola& opciones, const PedidoLote& pedido,
             Flujo out, Flujo err);

}  // namespace orvendal
