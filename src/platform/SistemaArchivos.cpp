/*
 * Puts the system calls for writing files behind an object that can be swapped. sistemaArchivos()
 * gives the installed substitute, or the shared real one when there is none.
 */
#include "platform/SistemaArchivos.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

namespace orvendal::archivos {
namespace {

SistemaArchivos& propio() {
    static SistemaArchivos sistema;
    return sistema;
}

// Null means the real one. The pointer does not own its object, so a substitute must outlive its
// SustituirSistemaArchivos.
SistemaArchivos* actual = nullptr;

}  // namespace

int SistemaArchivos::crearTemporal(char* plantilla, int sufijo) {
    int fd = ::mkstemps(plantilla, sufijo);
    if (fd >= 0) ::fchmod(fd, 0644);  // mkstemps makes it private; the stored file is an ordinary one
    return fd;
}

ssize_t SistemaArchivos::escribir(int fd, const void* datos, std::size_t n) { return ::write(fd, datos, n); }
int SistemaArchivos::sincronizar(int fd) { return ::fsync(fd); }
int SistemaArchivos::cerrar(int fd) { return ::close(fd); }
int SistemaArchivos::renombrar(const char* de, const char* a) { return std::rename(de, a); }

SistemaArchivos& sistemaArchivos() { return actual ? *actual : propio(); }

// Remembering the previous pointer lets substitutions nest, provided they end in reverse order.
SustituirSistemaArchivos::SustituirSistemaArchivos(SistemaArchivos& sustituto) : anterior_(actual) {
    actual = &sustituto;
}

SustituirSistemaArchivos::~SustituirSistemaArchivos() { actual = anterior_; }

}  // namespace orvendal::archivos
