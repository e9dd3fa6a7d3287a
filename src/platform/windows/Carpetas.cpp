/*
 * Gives the fixed default archive root on Windows, as a path and as help text.
 */
#include "platform/Carpetas.h"

namespace orvendal {

std::filesystem::path archivoPredeterminado() { return std::filesystem::path(L"C:\\Orvendal"); }

const char* textoArchivoPredeterminado() { return "C:\\Orvendal"; }

}  // namespace orvendal
