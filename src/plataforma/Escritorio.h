#pragma once

#include <optional>
#include <string>
#include <vector>

#include "plataforma/Resultado.h"

namespace orvendal {

// The open command the settings start with: xdg-open; on Windows none, which is the shell's own
// "open" verb.
extern const char* const kComandoAbrirPredeterminado;

// The desktop's "open" and "print" verbs for a stored page. Neither waits for the program it starts.
class Escritorio {
  public:
    virtual ~Escritorio() = default;
    virtual Resultado<> abrir(const std::string& ruta) = 0;
    virtual Resultado<> imprimir(const std::string& ruta) = 0;
    // Why printing cannot work here (a missing program), asked once per batch.
    virtual Resultado<> revisarImpresion() { return {}; }
    // Whether "print" is the built-in job, which prints through CUPS (not a command of the user's).
    virtual bool imprimeConCups() const { return false; }
};

// The verbs as programs: "open" runs the open command with the page last, once its program is
// found and, for the default xdg-open, a web browser it can reach (it would fail unseen); "print"
// runs the print command the same way. Commands are split into words, never handed to a shell. Without a
// print command, "print" is one orvendal-imprimir job a page: the page to PDF in a sandboxed
// headless browser, then to CUPS. Batches print through their print queue instead.
class EscritorioProgramas final : public Escritorio {
  public:
    EscritorioProgramas(std::string comandoAbrir, std::string comandoImprimir);
    Resultado<> abrir(const std::string& ruta) override;
    Resultado<> imprimir(const std::string& ruta) override;
    Resultado<> revisarImpresion() override;
    bool imprimeConCups() const override { return imprimirPorDefecto_; }

  private:
    std::vector<std::string> abrir_;
    std::vector<std::string> imprimir_;
    bool imprimirPorDefecto_;
};

// The headless browser the print jobs use: ORVENDAL_NAVEGADOR, else chromium-headless-shell or
// chromium on PATH; on Windows Edge, Chrome or Chromium where they install themselves, or on PATH.
std::optional<std::string> buscarNavegador();
// Those browsers, as a message names them.
extern const char* const kNavegadoresBuscados;

}  // namespace orvendal
