#pragma once

#include <curl/curl.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "plataforma/Resultado.h"

// The transport's reasons, in Spanish: a libcurl code's, a reply's that is not what was asked.
namespace orvendal {

// libcurl's code as the user is told it.
const char* enEspanol(CURLcode codigo);

// A failed hop's reason: its code's, and after it libcurl's own text, or for a failed handshake
// `detalle` (which check the certificate failed) when libcurl gave one.
std::string motivoCurl(CURLcode codigo, const char* detalle);

// What a reply is when it is not the file asked for, whatever its body: in a content encoding
// never asked for, or partial.
std::optional<std::string> rechazo(long estado, const std::string& codificacion);

// "30 s", or "1500 ms" when not whole seconds.
std::string segundos(std::chrono::milliseconds d);

// A download's target cannot be written.
Fallo noSeEscribe(const std::string& direccion, const std::filesystem::path& ruta, const Fallo& f);

// The transport's ASCII lower case.
std::string minusculas(std::string_view s);

}  // namespace orvendal
