#pragma once

#include <vector>

#include "cli/Orden.h"
#include "plataforma/Resultado.h"

namespace orvendal {

// descargar: after the login, the whole historic, progress on `err`; at the end "Listo
// Historico", the failures' line when some failed, and the historic's folder on `out`, each failed
// item on `err`. With --solo-faltantes, only what the last run failed and what is not on disk is
// fetched.
class ComandoDescargar final : public Orden {
  public:
    ComandoDescargar();
    bool detenible() const override { return true; }
    int ejecutar(SesionCli& sesion, Flujo out, Flujo err) override;

  protected:
    void declarar(CLI::App& sub) override;

  private:
    bool soloFaltantes_ = false;
};

// Each failed item of a run or a print queue, a line each.
void escribirFallos(const std::vector<Fallo>& fallos, const Flujo& err);

}  // namespace orvendal
