#pragma once

#include <sys/types.h>

#include <cstddef>

namespace orvendal::archivos {

// The system calls through which every stored file is written. Tests put a substitute in place
// to make a disk fill up or a rename fail without root or a small file system.
class SistemaArchivos {
  public:
    virtual ~SistemaArchivos() = default;
    // As mkstemps(3), a new file from `plantilla`, whose six X before its last `sufijo` characters
    // become random letters; but with the mode a new file gets (0666 less the umask).
    virtual int crearTemporal(char* plantilla, int sufijo);
    virtual ssize_t escribir(int fd, const void* datos, std::size_t n);
    virtual int sincronizar(int fd);
    virtual int cerrar(int fd);
    virtual int renombrar(const char* de, const char* a);
    // As renombrar(), only when nothing is at `a` (-1 and EEXIST otherwise); where the system
    // cannot tell in the rename, -1 and ENOSYS or EINVAL.
    virtual int renombrarSiNoHay(const char* de, const char* a);
};

// The calls in use: the system's own unless a substitute is in place.
SistemaArchivos& sistemaArchivos();

// Puts `sustituto` in place for as long as it lives (tests only; not thread-safe).
class SustituirSistemaArchivos {
  public:
    explicit SustituirSistemaArchivos(SistemaArchivos& sustituto);
    ~SustituirSistemaArchivos();
    SustituirSistemaArchivos(const SustituirSistemaArchivos&) = delete;
    SustituirSistemaArchivos& operator=(const SustituirSistemaArchivos&) = delete;

  private:
    SistemaArchivos* anterior_;
};

}  // namespace orvendal::archivos
