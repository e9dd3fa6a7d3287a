#pragma once

#include <CLI/CLI.hpp>
#include <optional>
#include <string>

#include "service/Ajustes.h"

namespace orvendal {

// The settings as given; `resolver` turns them into Ajustes.
struct OpcionesAjustes {
    std::string servicio = kServicioPorDefecto;
    std::string archivo;
    int pausaMs = 500;
    std::string comandoImprimir;
    std::string comandoAbrir = "xdg-open";
};

// --servicio, --archivo, --pausa-ms, --comando-imprimir, --comando-abrir and their variables.
void agregarOpciones(CLI::App& app, OpcionesAjustes& opciones);

// The settings, or the reason they are refused (an origin that is not https or loopback http).
std::optional<std::string> resolver(const OpcionesAjustes& opciones, Ajustes& ajustes);

}  // namespace orvendal
