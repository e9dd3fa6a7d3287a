#pragma once

// What the Windows files of the platform layer share about starting programs.

#include <string>

#include "platform/Procesos.h"

namespace orvendal::windows {

// The environment block CreateProcessW takes (with CREATE_UNICODE_ENVIRONMENT).
std::wstring bloqueEntorno(const EntornoHijo& entorno);

}  // namespace orvendal::windows
