#pragma once

#include <string_view>

namespace orvendal::prueba {

// The bytes of one of the sample images ("logo.png", "foto.jpg", "bg.gif", ...); empty when unknown.
std::string_view imagen(std::string_view nombre);

}  // namespace orvendal::prueba
