#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/Resultado.h"

namespace orvendal {

// The file:// address of a local page, its bytes percent-encoded where a URL needs it.
std::string direccionArchivo(const std::filesystem::path& pagina);

// The browser's arguments that render `pagina` to `pdf`, its scripts run, with a profile of its own.
std::vector<std::string> argumentosNavegador(const std::string& navegador, const std::filesystem::path& pagina,
                                             const std::filesystem::path& pdf, const std::filesystem::path& perfil);

// One print job: the stored page to a PDF (checked to be one), then the PDF to CUPS with lp.
Resultado<> imprimirPagina(const std::filesystem::path& pagina);

}  // namespace orvendal
