#pragma once

#include <CLI/CLI.hpp>
#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include "arranque/Convenciones.h"
#include "plataforma/Resultado.h"
#include "servicio/Ajustes.h"

namespace orvendal::arranque {

// The settings every front end takes, as options, as environment variables and as lines of the
// settings files; the option wins, then the variable, the user's file, the system's file. Their
// defaults are Ajustes' own.
class OpcionesAjustes {
  public:
    // --servicio, --archivo, --pausa-ms, --comando-imprimir, --comando-abrir, --impresora, --papel,
    // --carpeta-pdf, --certificados, --conexiones and their variables. Every option given a
    // variable here is a setting the files take too, under its long name.
    void agregar(CLI::App& app);
    // Once the arguments are parsed: what the settings files give (archivosAjustes()) to the
    // settings `app` has not had yet, or why a file is refused ("ARCHIVO:LÍNEA", motivo).
    Resultado<> leerArchivos(CLI::App& app, const std::set<std::string>& ajenos = {});
    // Whether an option, a variable or a file gave the service's origin.
    bool servicioDado() const;
    // The origin given otherwise (asked for in a window).
    void fijarServicio(std::string origen);
    // The settings, or why they are refused (an origin that is not https or loopback http, a
    // certificate bundle that cannot be read).
    Resultado<Ajustes> resolver() const;

  private:
    Ajustes dados_;
    std::string archivo_;
    std::string carpetaPdf_;
    CLI::Option* servicio_ = nullptr;
    bool servicioFijado_ = false;
};

// The archive root when none is given: $HOME/Orvendal.
std::filesystem::path archivoPorDefecto();

// What --help says of the settings: their variables, the files and which wins.
std::string textoAjustes();
// What a program that needs the service says when none is configured, and how to set one.
std::string mensajeSinServicio();

}  // namespace orvendal::arranque
