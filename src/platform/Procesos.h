#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Resultado.h"

namespace orvendal {

// Splits a command into words as a shell would (quotes and backslashes), without expansion.
std::vector<std::string> partirComando(std::string_view comando);

// The full path of a program as PATH finds it (or the name itself when it holds a "/" and can be
// run); nothing when there is none.
std::optional<std::string> buscarPrograma(const std::string& nombre);

// Starts argv[0] with its arguments, detached in a session of its own and never waited for.
// Fails when it could not be started (a missing program among them).
Resultado<> lanzarDesacoplado(const std::vector<std::string>& argv);

}  // namespace orvendal
