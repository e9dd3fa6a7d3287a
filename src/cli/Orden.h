#pragma once

#include <CLI/CLI.hpp>
#include <string>

#include "cli/Terminal.h"

namespace orvendal {

class SesionCli;

// One subcommand of orvendal-cli: its name and line in the help, its options, and what it does
// once the arguments chose it.
class Orden {
  public:
    // `conServicio`: it asks the service, so it takes --usuario and runs after the login.
    Orden(std::string nombre, std::string descripcion, bool conServicio);
    virtual ~Orden() = default;
    Orden(const Orden&) = delete;
    Orden& operator=(const Orden&) = delete;

    // The subcommand on `app`: its own options, then --usuario when it asks the service.
    void agregar(CLI::App& app);
    // Whether the parsed arguments chose it.
    bool elegida() const;
    bool conServicio() const { return conServicio_; }
    // Who it logs in as (--usuario).
    const std::string& usuario() const { return usuario_; }

    // Whether Ctrl-C or SIGTERM stop its work (SesionCli::parada), which then ends with 130 or 143.
    virtual bool detenible() const { return false; }

    // Once the settings are resolved and, for one that asks the service, the login is done: its
    // work, its output on `out` and `err`; the exit status.
    virtual int ejecutar(SesionCli& sesion, Flujo out, Flujo err) = 0;

  protected:
    // Its own options and arguments, in the order its help lists them.
    virtual void declarar(CLI::App&) {}

  private:
    std::string nombre_, descripcion_;
    bool conServicio_;
    std::string usuario_;
    CLI::App* sub_ = nullptr;
};

}  // namespace orvendal
