#pragma once

#include <QIcon>

namespace orvendal {

// The menu entry's name less ".desktop": a Wayland desktop matches the window to its entry by it.
inline constexpr const char* kEntradaMenu = "org.orvendal.historicos";

// The sizes of the program's PNG icons, as the build lists them.
inline constexpr int kLadosIcono[] = {ORVENDAL_LADOS_ICONO};

// The program's icon at the sizes the package installs, from this library's resources.
QIcon iconoPrograma();

}  // namespace orvendal
