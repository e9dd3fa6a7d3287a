#pragma once

#include <filesystem>
#include <string>

#include "plataforma/Escritorio.h"

namespace orvendal {

inline constexpr const char* kServicioPorDefecto = "https://servicio.orvendal.invalid";

struct Ajustes {
    std::string origenServicio = kServicioPorDefecto;  // no trailing slash
    std::filesystem::path archivo;                     // the archive root
    int pausaMs = 500;                                 // after each file download
    int conexiones = 1;                                // 1: one connection a request; more: kept open, used at once
    std::string comandoImprimir;                       // empty: the built-in print path
    std::string comandoAbrir = kComandoAbrirPredeterminado;
    std::string impresora;               // the CUPS destination; empty: the default one
    std::string papel;                   // "carta", "oficio" or "a4"; empty: the destination's default
    std::filesystem::path carpetaPdf;    // "Guardar PDF" writes here; empty: pdf/ beside the batch's pages
    std::filesystem::path certificados;  // a PEM bundle of authorities trusted besides the system's
};

}  // namespace orvendal
