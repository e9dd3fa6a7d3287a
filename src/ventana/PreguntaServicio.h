#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "plataforma/Resultado.h"

namespace orvendal {

// One answer to the question for the service's address: what was typed, or nothing when it was
// cancelled. `aviso` says why the answer before was refused; empty the first time.
using RespuestaServicio = std::function<std::optional<std::string>(const std::string& aviso)>;

// Asks for the service's address until the answer is an origin the program accepts (https, or
// http on this machine) or the question is cancelled, then keeps it as "servicio = ..." in
// `archivo` (the user's settings file). The origin; or why there is none: cancelled (Fallo::que
// empty), or the file could not be written (the origin still in Fallo::que).
Resultado<std::string> preguntarServicio(const std::filesystem::path& archivo, const RespuestaServicio& responder);

// The small dialog that asks, on the running application.
std::optional<std::string> dialogoServicio(const std::string& aviso);

}  // namespace orvendal
