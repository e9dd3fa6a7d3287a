#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvendal {

// The shell's "open" and "print" verbs for a stored page. Neither waits for the program it starts.
class Shell {
  public:
    virtual ~Shell() = default;
    // The reason when the program could not be started, nothing when it was.
    virtual std::optional<std::string> abrir(const std::string& ruta) = 0;
    virtual std::optional<std::string> imprimir(const std::string& ruta) = 0;
    // Why printing cannot work here (a missing program), asked once per batch.
    virtual std::optional<std::string> revisarImpresion() { return std::nullopt; }
};

// Splits a command into words as a shell would (quotes and backslashes), without expansion.
std::vector<std::string> partirComando(std::string_view comando);

// The full path of a program as PATH finds it (or the name itself when it holds a "/" and can be run).
std::optional<std::string> buscarPrograma(const std::string& nombre);

// Starts argv[0] with its arguments, detached in a session of its own and never waited for.
// The reason when it could not be started (a missing program among them).
std::optional<std::string> lanzarDesacoplado(const std::vector<std::string>& argv);

// The verbs as programs: "open" runs the open command with the page last; "print" runs the
// print command the same way. Commands are split into words, never handed to a shell. Without a
// print command, "print" is one orvendal-imprimir job a page: the page to PDF in a headless
// browser, then to CUPS with lp.
class ShellProcesos final : public Shell {
  public:
    ShellProcesos(std::string comandoAbrir, std::string comandoImprimir);
    std::optional<std::string> abrir(const std::string& ruta) override;
    std::optional<std::string> imprimir(const std::string& ruta) override;
    std::optional<std::string> revisarImpresion() override;

  private:
    std::vector<std::string> abrir_;
    std::vector<std::string> imprimir_;
    bool imprimirPorDefecto_;
};

// The headless browser the print jobs use: ORVENDAL_NAVEGADOR, else chromium-headless-shell or
// chromium on PATH.
std::optional<std::string> buscarNavegador();

}  // namespace orvendal
