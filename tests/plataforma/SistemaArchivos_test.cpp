#include "plataforma/SistemaArchivos.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>

#include "apoyo/Entorno.h"
#include "plataforma/Archivos.h"

namespace orvendal::archivos {
namespace {

using pruebas::DirectorioTemporal;

// The system's calls, but a disk that holds only so many more bytes, and calls that fail.
class SistemaFallido final : public SistemaArchivos {
  public:
    std::optional<std::size_t> caben;  // bytes the disk still takes; none: no limit
    bool escribeCero = false;          // write(2) giving 0, as some file systems do when full
    int errorSincronizar = 0, errorCerrar = 0, errorRenombrar = 0;
    int renombrados = 0;
    std::vector<std::string> llamadas;  // flushes, closes and renames, in order

    ssize_t escribir(int fd, const void* datos, std::size_t n) override {
        if (escribeCero) return 0;
        if (caben) {
            if (*caben == 0) {
                errno = ENOSPC;
                return -1;
            }
            n = std::min(n, *caben);
        }
        ssize_t escritos = SistemaArchivos::escribir(fd, datos, n);
        if (caben && escritos > 0) *caben -= static_cast<std::size_t>(escritos);
        return escritos;
    }
    int sincronizar(int fd) override {
        llamadas.push_back("sincronizar");
        return falla(errorSincronizar, SistemaArchivos::sincronizar(fd));
    }
    // As NFS may: the descriptor is gone, and the call still reports an error.
    int cerrar(int fd) override {
        llamadas.push_back("cerrar");
        return falla(errorCerrar, SistemaArchivos::cerrar(fd));
    }
    int renombrar(const char* de, const char* a) override {
        llamadas.push_back("renombrar");
        ++renombrados;
        if (errorRenombrar) return falla(errorRenombrar, 0);
        return SistemaArchivos::renombrar(de, a);
    }
    int renombrarSiNoHay(const char* de, const char* a) override {
        llamadas.push_back("renombrarSiNoHay");
        ++renombrados;
        if (errorRenombrar) return falla(errorRenombrar, 0);
        return SistemaArchivos::renombrarSiNoHay(de, a);
    }

  private:
    static int falla(int error, int hecho) {
        if (!error) return hecho;
        errno = error;
        return -1;
    }
};

std::vector<std::string> nombres(const fs::path& carpeta) {
    std::vector<std::string> n;
    for (const auto& e : fs::directory_iterator(carpeta)) n.push_back(e.path().filename().string());
    std::sort(n.begin(), n.end());
    return n;
}

struct Averia {
    const char* nombre;
    std::function<void(SistemaFallido&)> preparar;
    int error;                      // the errno whose text is the reason
    bool soloReemplazando = false;  // a new file is not flushed: nothing fails then
};

const Averia kAverias[] = {
    {"disco lleno desde el principio", [](SistemaFallido& s) { s.caben = 0; }, ENOSPC},
    {"disco lleno a medias", [](SistemaFallido& s) { s.caben = 3; }, ENOSPC},
    {"write da cero", [](SistemaFallido& s) { s.escribeCero = true; }, ENOSPC},
    {"fsync falla", [](SistemaFallido& s) { s.errorSincronizar = EIO; }, EIO, true},
    {"close falla", [](SistemaFallido& s) { s.errorCerrar = EDQUOT; }, EDQUOT},
    {"rename sin permiso", [](SistemaFallido& s) { s.errorRenombrar = EACCES; }, EACCES},
    {"rename entre discos", [](SistemaFallido& s) { s.errorRenombrar = EXDEV; }, EXDEV},
};

// Every way of replacing a file that the routines use.
struct Escritor {
    const char* nombre;
    std::function<Resultado<>(const fs::path&)> escribir;
};

const Escritor kEscritores[] = {
    {"ArchivoTemporal",
     [](const fs::path& ruta) -> Resultado<> {
         ArchivoTemporal t(ruta);
         if (auto r = t.escribir("contenido nuevo"); !r) return r;
         return t.confirmar();
     }},
    {"escribirTexto reemplazar",
     [](const fs::path& ruta) { return escribirTexto("contenido nuevo", ruta, Escritura::reemplazar); }},
    {"escribirTexto agregar",
     [](const fs::path& ruta) { return escribirTexto("contenido nuevo", ruta, Escritura::agregar); }},
};

// What `w` gives writing `ruta` while the file system fails as `a` says.
Resultado<> escribirConAveria(const Averia& a, const Escritor& w, const fs::path& ruta) {
    SistemaFallido sistema;
    a.preparar(sistema);
    SustituirSistemaArchivos sustituto(sistema);
    return w.escribir(ruta);
}

TEST(SistemaArchivos, AFailedWriteOrRenameKeepsTheEarlierFileAndLeavesNoTemporary) {
    const std::string antes("pagina\r\nbuena \xAE\0fin\r\n", 21);
    for (const Averia& a : kAverias) {
        for (const Escritor& w : kEscritores) {
            SCOPED_TRACE(std::string(a.nombre) + " / " + w.nombre);
            DirectorioTemporal t;
            const fs::path ruta = t.ruta() / "index.html";
            pruebas::escribir(ruta, antes);
            const Resultado<> r = escribirConAveria(a, w, ruta);
            ASSERT_FALSE(r.ok());
            EXPECT_EQ(r.error().que, ruta.string());
            EXPECT_EQ(r.error().motivo, std::strerror(a.error));
            EXPECT_EQ(pruebas::leer(ruta), antes);
            EXPECT_EQ(nombres(t.ruta()), std::vector<std::string>{"index.html"});
        }
    }
}

// With no earlier file a failure leaves none, and no temporary file either.
TEST(SistemaArchivos, AFailedWriteOrRenameOfANewFileLeavesNoFile) {
    for (const Averia& a : kAverias) {
        if (a.soloReemplazando) continue;
        for (const Escritor& w : kEscritores) {
            SCOPED_TRACE(std::string(a.nombre) + " / " + w.nombre);
            DirectorioTemporal t;
            const fs::path ruta = t.ruta() / "index.html";
            const Resultado<> r = escribirConAveria(a, w, ruta);
            ASSERT_FALSE(r.ok());
            EXPECT_EQ(r.error().que, ruta.string());
            EXPECT_EQ(r.error().motivo, std::strerror(a.error));
            EXPECT_TRUE(nombres(t.ruta()).empty());
        }
    }
}

// A file that replaces another reaches the disk before the rename that replaces it, and is
// closed first; a new file has nothing to lose and is not flushed.
TEST(SistemaArchivos, AReplacingFileIsFlushedBeforeItsRenameAndANewOneIsNot) {
    for (const Escritor& w : kEscritores) {
        for (bool hayAnterior : {false, true}) {
            SCOPED_TRACE(std::string(w.nombre) + (hayAnterior ? " / reemplaza" : " / nuevo"));
            DirectorioTemporal t;
            const fs::path ruta = t.ruta() / "index.html";
            if (hayAnterior) pruebas::escribir(ruta, "pagina de antes");
            SistemaFallido sistema;
            Resultado<> r;
            {
                SustituirSistemaArchivos sustituto(sistema);
                r = w.escribir(ruta);
            }
            ASSERT_TRUE(r.ok()) << r.error().motivo;
            EXPECT_TRUE(pruebas::leer(ruta).find("contenido nuevo") != std::string::npos);
            EXPECT_EQ(nombres(t.ruta()), std::vector<std::string>{"index.html"});
            const auto& l = sistema.llamadas;
            const auto sincronizada = std::find(l.begin(), l.end(), "sincronizar");
            EXPECT_EQ(sincronizada != l.end(), hayAnterior);
            // The last call is the rename that put the file in place.
            ASSERT_FALSE(l.empty());
            EXPECT_TRUE(l.back() == "renombrar" || l.back() == "renombrarSiNoHay") << l.back();
            EXPECT_LT(std::find(l.begin(), l.end(), "cerrar") - l.begin(), l.end() - 1 - l.begin());
            if (hayAnterior) {
                EXPECT_LT(sincronizada - l.begin(), l.end() - 1 - l.begin());
            }
        }
    }
}

TEST(SistemaArchivos, AWriteThatFailedKeepsFailingAndIsNeverRenamed) {
    DirectorioTemporal t;
    const fs::path ruta = t.ruta() / "logo.png";
    SistemaFallido sistema;
    sistema.caben = 4;
    SustituirSistemaArchivos sustituto(sistema);
    ArchivoTemporal temporal(ruta);
    EXPECT_TRUE(temporal.escribir("1234").ok());
    EXPECT_FALSE(temporal.escribir("5").ok());
    sistema.caben.reset();  // room again: the file is still short of a byte
    auto r = temporal.escribir("6");
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().motivo, std::strerror(ENOSPC));
    EXPECT_FALSE(temporal.confirmar().ok());
    EXPECT_EQ(sistema.renombrados, 0);
    EXPECT_TRUE(nombres(t.ruta()).empty());
}

TEST(SistemaArchivos, TheSubstituteIsInPlaceOnlyWhileItLives) {
    DirectorioTemporal t;
    SistemaFallido sistema;
    sistema.caben = 0;
    {
        SustituirSistemaArchivos sustituto(sistema);
        EXPECT_EQ(&sistemaArchivos(), &sistema);
        EXPECT_FALSE(escribirTexto("x", t.ruta() / "a", Escritura::reemplazar).ok());
    }
    EXPECT_NE(&sistemaArchivos(), &sistema);
    EXPECT_TRUE(escribirTexto("x", t.ruta() / "a", Escritura::reemplazar).ok());
    EXPECT_EQ(pruebas::leer(t.ruta() / "a"), "x\r\n");
}

TEST(SistemaArchivos, ADownloadThatCannotBeStoredKeepsTheEarlierFile) {
    pruebas::Entorno e;
    DirectorioTemporal t;
    const fs::path destino = t.ruta() / "bg.gif";
    pruebas::escribir(destino, "la imagen de antes");
    const std::string url = e.servicio.origen() + "/images/bg.gif";
    struct Caso {
        const char* nombre;
        std::function<void(SistemaFallido&)> preparar;
        const char* motivo;
    };
    for (const Caso& c : {Caso{"disco lleno", [](SistemaFallido& s) { s.caben = 10; }, "No space left on device"},
                          Caso{"rename entre discos", [](SistemaFallido& s) { s.errorRenombrar = EXDEV; },
                               "Invalid cross-device link"}}) {
        SCOPED_TRACE(c.nombre);
        SistemaFallido sistema;
        c.preparar(sistema);
        Resultado<> r;
        {
            SustituirSistemaArchivos sustituto(sistema);
            r = e.transporte.descargar(url, destino, {}, {});
        }
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error().que, url);
        EXPECT_EQ(r.error().motivo, "no se puede escribir " + destino.string() + ": " + c.motivo);
        EXPECT_EQ(pruebas::leer(destino), "la imagen de antes");
        EXPECT_EQ(nombres(t.ruta()), std::vector<std::string>{"bg.gif"});
    }
    // The service sent it whole each time: only the disk stood in the way.
    EXPECT_EQ(e.servicio.registro().size(), 2u);
    auto r = e.transporte.descargar(url, destino, {}, {});
    EXPECT_TRUE(r.ok()) << r.error().motivo;
    EXPECT_TRUE(pruebas::leer(destino).starts_with("GIF8"));
}

}  // namespace
}  // namespace orvendal::archivos
