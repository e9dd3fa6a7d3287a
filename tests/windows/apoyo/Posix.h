#pragma once

// The few POSIX calls the shared test code makes, for the tests cross-built for Windows (CMake
// puts this header before every test source there). What needs a real Windows form is in the
// other files of this folder.

#include <stdlib.h>
#include <sys/types.h>

#ifdef __cplusplus
extern "C" {
#endif

// A new folder from a template ending in XXXXXX, as POSIX's mkdtemp.
char* mkdtemp(char* plantilla);
// The process's environment, through the C runtime (which keeps the system's in step).
int setenv(const char* nombre, const char* valor, int sobrescribir);
int unsetenv(const char* nombre);
// Windows has no root: the tests' "as root" paths never apply.
inline unsigned geteuid(void) { return 1000; }

#ifdef __cplusplus
}
#endif
