#pragma once

// What the Windows files of the platform layer share about starting programs.

#include <string>
#include <vector>

#include "plataforma/Procesos.h"

namespace orvendal::windows {

// The environment block CreateProcessW takes (with CREATE_UNICODE_ENVIRONMENT).
std::wstring bloqueEntorno(const EntornoHijo& entorno);

// What CreateProcessW is given to start `argv`, its program found at `programa`. A batch file
// (.bat, .cmd) is run by cmd.exe, which reads its arguments by its own rules: it is started
// through cmd.exe explicitly, with a line those rules read back as `argv`.
struct Lanzamiento {
    std::wstring programa;
    std::wstring linea;
};
Resultado<Lanzamiento> lanzamiento(const std::string& programa, const std::vector<std::string>& argv);

}  // namespace orvendal::windows
