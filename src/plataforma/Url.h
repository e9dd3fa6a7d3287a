#pragma once

#include <string>
#include <string_view>

#include "plataforma/Resultado.h"

namespace orvendal::url {

// Percent-encodes every byte but A-Z a-z 0-9 - . _ ~ (the login's user name and password).
std::string codificarComponente(std::string_view bytes);

// Percent-encodes only the bytes that cannot stand in a URL: space, control characters and
// 0x80 and above. Everything else, "%" included, goes as built.
std::string codificarParaEnvio(std::string_view direccion);

// Decodes each "%" followed by two hex digits into its byte; a "%" without them, and "+", stay
// as they are (the client sends values as built, never a space as "+").
std::string decodificarPorciento(std::string_view texto);

// The service origin, which must be https or http on a loopback host, without the trailing
// slashes a user may type; otherwise the reason it is refused.
Resultado<std::string> validarOrigen(std::string_view origen);

// The origin without the trailing slashes a user may type.
std::string sinBarraFinal(std::string_view origen);

}  // namespace orvendal::url
