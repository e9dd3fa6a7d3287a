#pragma once

#include <QIcon>

namespace orvendal {

// The menu entry's name less ".desktop": a Wayland desktop matches the window to its entry by it.
inline constexpr const char* kEntradaMenu = "org.orvendal.historicos";

// The program's icon at the sizes the package installs, from this library's resources.
QIcon iconoPrograma();

}  // namespace orvendal
