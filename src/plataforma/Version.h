#pragma once

namespace orvendal {

// The program's version, as the build gives it (the project's version in CMake).
const char* versionPrograma();

}  // namespace orvendal
