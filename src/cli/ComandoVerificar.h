#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "cli/Orden.h"

namespace orvendal {

struct Verificacion;

// verificar [HISTORICOS...]: each historic named (every historic of the archive when none is),
// checked in full: a line with its state, then what is wrong, grouped by kind. 0 when every one
// is complete, else 1.
class ComandoVerificar final : public Orden {
  public:
    ComandoVerificar();
    int ejecutar(SesionCli& sesion, Flujo out, Flujo err) override;

  protected:
    void declarar(CLI::App& sub) override;

  private:
    std::vector<std::string> nombrados_;
};

// The historic a command names: a folder of the archive by its name, else a folder or a zip
// file by its path.
std::filesystem::path historicoNombrado(const std::filesystem::path& raiz, const std::string& dado);

// The listing of one check, as verificar writes it.
void escribirVerificacion(const Verificacion& v, const Flujo& out);

}  // namespace orvendal
