/*
 * Gives the version text compiled in through the ORVENDAL_VERSION macro.
 */
#include "plataforma/Version.h"

namespace orvendal {

const char* versionPrograma() { return ORVENDAL_VERSION; }

}  // namespace orvendal
