/*
 * Forwards the calls that write files to the `nativo` functions through a virtual object that can
 * be swapped at run time. sistemaArchivos() gives the substitute `actual` points to, or else one
 * instance made on first use. SustituirSistemaArchivos saves the earlier pointer and puts it back
 * when destroyed, so nested substitutes must end in the reverse order of their creation.
 */
#include "plataforma/SistemaArchivos.h"

#include <cerrno>
#include <cstring>
#include <random>

#include "plataforma/Nativo.h"

namespace orvendal::archivos {
namespace {

SistemaArchivos& propio() {
    static SistemaArchivos sistema;
    return sistema;
}

SistemaArchivos* actual = nullptr;

}  // namespace

int SistemaArchivos::crearTemporal(char* plantilla, int sufijo) {
    // Not mkstemps: its file is private whatever the umask. Created with 0666 as any new file is,
    // the umask and a folder's default ACL decide, as they do for the folders.
    constexpr char kLetras[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    const std::size_t largo = std::strlen(plantilla);
    // The length is tested before stepping back from the end, so a short template is not read
    // before its start. "XXXXXX.tmp" with `sufijo` 4 is 10 long, and its letters start at 10 - 4 -
    // 6 = 0.
    if (sufijo < 0 || largo < static_cast<std::size_t>(sufijo) + 6 ||
        std::strncmp(plantilla + largo - static_cast<std::size_t>(sufijo) - 6, "XXXXXX", 6) != 0) {
        errno = EINVAL;
        return -1;
    }
    char* letras = plantilla + largo - static_cast<std::size_t>(sufijo) - 6;
    thread_local std::mt19937_64 azar{nativo::semillaAzar()};
    // sizeof counts the closing null: 63 - 2 = 61 is the index of the last of the 62 characters.
    std::uniform_int_distribution<std::size_t> letra(0, sizeof kLetras - 2);
    for (int intento = 0; intento < 100; ++intento) {
        for (int k = 0; k < 6; ++k) letras[k] = kLetras[letra(azar)];
        int fd = nativo::crearExclusivo(plantilla);
        // A name already taken is the one error worth another draw; others go back at once with
        // their errno.
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

ssize_t SistemaArchivos::escribir(int fd, const void* datos, std::size_t n) { return nativo::escribir(fd, datos, n); }
int SistemaArchivos::sincronizar(int fd) { return nativo::sincronizar(fd); }
int SistemaArchivos::cerrar(int fd) { return nativo::cerrar(fd); }
int SistemaArchivos::renombrar(const char* de, const char* a) { return nativo::renombrar(de, a); }
int SistemaArchivos::renombrarSiNoHay(const char* de, const char* a) { return nativo::renombrarSiNoHay(de, a); }

SistemaArchivos& sistemaArchivos() { return actual ? *actual : propio(); }

SustituirSistemaArchivos::SustituirSistemaArchivos(SistemaArchivos& sustituto) : anterior_(actual) {
    actual = &sustituto;
}

SustituirSistemaArchivos::~SustituirSistemaArchivos() { actual = anterior_; }

}  // namespace orvendal::archivos
