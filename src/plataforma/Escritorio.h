#pragma once

#include <optional>
#include <string>
#include <vector>

#include "plataforma/Resultado.h"

namespace orvendal {

// The open command the settings start with: xdg-open; on Windows none, which is the shell's own
// "open" verb.
extern const char* const kComandoAbrirPredeterminado;

// The desktop's "open" verb for a stored page; it does not wait for the program it starts.
// Printing is the print queue's (src/impresion).
class Escritorio {
  public:
    virtual ~Escritorio() = default;
    virtual Resultado<> abrir(const std::string& ruta) = 0;
};

// "Open" as a program: the open command with the page last, once its program is found and, for
// the default xdg-open, a web browser it can reach (it would fail unseen). The command is split
// into words, never handed to a shell. On Windows, without a command, the shell's own verb.
class EscritorioProgramas final : public Escritorio {
  public:
    explicit EscritorioProgramas(std::string comandoAbrir);
    Resultado<> abrir(const std::string& ruta) override;

  private:
    std::vector<std::string> abrir_;
};

// The headless browser the print jobs use: ORVENDAL_NAVEGADOR, else chromium-headless-shell or
// chromium on PATH; on Windows Edge, Chrome or Chromium where they install themselves, or on PATH.
std::optional<std::string> buscarNavegador();
// Those browsers, as a message names them.
extern const char* const kNavegadoresBuscados;

}  // namespace orvendal
