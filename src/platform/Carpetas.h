#pragma once

#include <filesystem>

namespace orvendal {

// The archive root when none is given: $HOME/Orvendal; on Windows "C:\Orvendal", where the
// historics of earlier versions already live.
std::filesystem::path archivoPredeterminado();
// The same as the help shows it.
const char* textoArchivoPredeterminado();

}  // namespace orvendal
