#pragma once

#include <filesystem>

#include "plataforma/Resultado.h"

namespace orvendal {

// What an export wrote.
struct Exportacion {
    int archivos = 0;
};

// The historic, with its record and manifest, as one zip file at `destino`: every entry under
// the historic's folder name, so that pages that reach the historic by its name still find it.
// The lock and temporary files stay out. Written to a temporary file beside `destino` and renamed
// over it once whole; refused while another run writes the historic.
Resultado<Exportacion> exportarHistorico(const std::filesystem::path& historico, const std::filesystem::path& destino);

}  // namespace orvendal
