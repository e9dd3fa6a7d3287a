#pragma once

#include <CLI/CLI.hpp>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/Resultado.h"
#include "service/Ajustes.h"

namespace orvendal::arranque {

// Exit statuses of the programs.
enum Salida : int { kListo = 0, kConFallos = 1, kUsoIncorrecto = 2, kLoginRechazado = 3, kSinServicio = 4 };

// The settings every front end takes, as options and as environment variables; the option wins.
// Their defaults are Ajustes' own.
class OpcionesAjustes {
  public:
    // --servicio, --archivo, --pausa-ms, --comando-imprimir, --comando-abrir, --impresora, --papel,
    // --carpeta-pdf, --certificados, --conexiones and their variables.
    void agregar(CLI::App& app);
    // The settings, or why they are refused (an origin that is not https or loopback http, a
    // certificate bundle that cannot be read).
    Resultado<Ajustes> resolver() const;

  private:
    Ajustes dados_;
    std::string archivo_;
    std::string carpetaPdf_;
};

// The archive root when none is given: $HOME/Orvendal.
std::filesystem::path archivoPorDefecto();

// Parses the arguments. Nothing when the program goes on; otherwise the status CLI11 gives, its
// help or its refusal already written.
std::optional<int> analizar(CLI::App& app, int argc, const char* const* argv);
// The same, with the help going to `out` and a refusal to `err`.
std::optional<int> analizar(CLI::App& app, int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace orvendal::arranque
