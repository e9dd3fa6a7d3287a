#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "cli/Terminal.h"

namespace orvendal {

class SesionCli;
struct Verificacion;

// The historic a command names: a folder of the archive by its name, else a folder or a zip
// file by its path.
std::filesystem::path historicoNombrado(const std::filesystem::path& raiz, const std::string& dado);

// Each historic named (every historic of the archive when none is), checked in full: a line with
// its state, then what is wrong, grouped by kind. 0 when every one is complete, else 1.
int verificar(SesionCli& sesion, const std::vector<std::string>& historicos, Flujo out, Flujo err);

// The listing of one check, as verificar writes it.
void escribirVerificacion(const Verificacion& v, const Flujo& out);

}  // namespace orvendal
