#pragma once

#include <string>

namespace orvendal::pruebas {

// What a shell command writes on its standard output.
std::string salidaDe(const std::string& comando);

}  // namespace orvendal::pruebas
