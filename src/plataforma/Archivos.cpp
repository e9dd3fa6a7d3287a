#include "plataforma/Archivos.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "plataforma/Nativo.h"
#include "plataforma/Rutas.h"
#include "plataforma/SistemaArchivos.h"
#include "plataforma/Texto.h"

namespace orvendal::archivos {

ArchivoTemporal::ArchivoTemporal(const fs::path& destino) : destino_(destino) {
    // The temporary name is the target's and 21 bytes more; a target of the longest name a file
    // system takes must still get one.
    constexpr std::size_t kAgregado = 1 + 7 + kSufijoTemporal.size();
    std::string nombre = ".";
    nombre += texto::acortarNombre(utf8DeRuta(destino.filename()), kLargoNombre - kAgregado);
    nombre += ".XXXXXX";
    std::string plantilla = utf8DeRuta(destino.parent_path() / rutaDesdeUtf8(nombre));
    plantilla += kSufijoTemporal;
    fd_ = sistemaArchivos().crearTemporal(plantilla.data(), static_cast<int>(kSufijoTemporal.size()));
    if (fd_ < 0) {
        fallo_ = fallo(errno);
        return;
    }
    ruta_ = rutaDesdeUtf8(plantilla);
}

ArchivoTemporal::~ArchivoTemporal() { descartar(); }

Fallo ArchivoTemporal::fallo(int error) const { return {utf8DeRuta(destino_), nativo::textoError(error)}; }

Resultado<> ArchivoTemporal::escribir(std::string_view bytes) {
    while (!fallo_ && !bytes.empty()) {
        const auto n = sistemaArchivos().escribir(fd_, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            fallo_ = fallo(n < 0 ? errno : ENOSPC);
            break;
        }
        if (sha256_) {
            sha256_->agregar(bytes.substr(0, static_cast<std::size_t>(n)));
            escritos_ += static_cast<std::size_t>(n);
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    if (fallo_) return *fallo_;
    return {};
}

Resultado<> ArchivoTemporal::confirmar() {
    if (fallo_) {
        descartar();
        return *fallo_;
    }
    // Replacing an earlier file, the new bytes reach the disk before the rename, so that a power
    // cut cannot leave an empty file where a good one was. A new file has nothing to lose.
    SistemaArchivos& sistema = sistemaArchivos();
    if (sha256_)
        if (auto datos = nativo::datosAbierto(fd_)) modificado_ = datos->second;
    const std::string de = utf8DeRuta(ruta_), a = utf8DeRuta(destino_);
    std::error_code ec;
    if (const int copia = nativo::puedeRenombrarSiNoHay() ? nativo::duplicar(fd_) : -1; copia >= 0) {
        // Closed (which may report what a write could not), then put in place only if nothing
        // is there yet, which tells whether anything was without asking first; else flushed
        // through the copy of the descriptor and renamed over it.
        if (sistema.cerrar(fd_) != 0) fallo_ = fallo(errno);
        fd_ = -1;
        if (!fallo_ && sistema.renombrarSiNoHay(de.c_str(), a.c_str()) != 0) {
            if (fs::exists(destino_, ec) && sistema.sincronizar(copia) != 0) fallo_ = fallo(errno);
            if (!fallo_ && sistema.renombrar(de.c_str(), a.c_str()) != 0) fallo_ = fallo(errno);
        }
        nativo::cerrar(copia);
    } else {
        if (fs::exists(destino_, ec) && sistema.sincronizar(fd_) != 0) fallo_ = fallo(errno);
        if (sistema.cerrar(fd_) != 0 && !fallo_) fallo_ = fallo(errno);
        fd_ = -1;
        if (!fallo_ && sistema.renombrar(de.c_str(), a.c_str()) != 0) fallo_ = fallo(errno);
    }
    if (!fallo_) olvidar();
    descartar();
    if (fallo_) return *fallo_;
    if (sha256_) resumen_ = resumen::ResumenArchivo{sha256_->hex(), escritos_};
    return {};
}

void ArchivoTemporal::resumir() {
    if (!sha256_) sha256_ = std::make_unique<resumen::Sha256>();
}

void ArchivoTemporal::olvidar() { ruta_.clear(); }

void ArchivoTemporal::descartar() {
    if (fd_ >= 0) nativo::cerrar(fd_);
    fd_ = -1;
    if (!ruta_.empty()) nativo::borrar(ruta_);
    olvidar();
}

fs::path crearCarpetaTemporal(std::string_view prefijo) {
    std::error_code ec;
    fs::path temporal = fs::temp_directory_path(ec);
    if (ec) temporal = "/tmp";
    std::string plantilla = utf8DeRuta(temporal / rutaDesdeUtf8(prefijo));
    plantilla += "XXXXXX";
    if (!nativo::crearCarpetaExclusiva(plantilla)) return {};
    return rutaDesdeUtf8(plantilla);
}

Resultado<> escribirTexto(std::string_view texto, const fs::path& ruta, Escritura modo, Guardado* guardado) {
    ArchivoTemporal temporal(ruta);
    if (guardado) temporal.resumir();
    if (modo == Escritura::agregar) {
        if (auto previo = leer(ruta)) {
            if (auto r = temporal.escribir(previo.valor()); !r) return r;
        }
    }
    // A page and its line end in one write: a download stores thousands of them.
    constexpr std::size_t kJunto = 1u << 20;
    if (texto.size() <= kJunto) {
        std::string junto;
        junto.reserve(texto.size() + 2);
        junto.append(texto).append("\r\n");
        if (auto r = temporal.escribir(junto); !r) return r;
    } else {
        if (auto r = temporal.escribir(texto); !r) return r;
        if (auto r = temporal.escribir("\r\n"); !r) return r;
    }
    if (auto r = temporal.confirmar(); !r) return r;
    if (guardado) *guardado = {*temporal.resumen(), temporal.modificado()};
    return {};
}

Resultado<> crearCarpeta(const fs::path& ruta) {
    std::error_code ec;
    fs::create_directory(ruta, ec);
    std::error_code ec2;
    if (fs::is_directory(ruta, ec2)) return {};
    return Fallo{utf8DeRuta(ruta), ec ? ec.message() : "no es una carpeta"};
}

std::optional<std::uintmax_t> tamano(const fs::path& ruta) {
    std::error_code ec;
    if (!fs::is_regular_file(ruta, ec)) return std::nullopt;
    auto n = fs::file_size(ruta, ec);
    if (ec) return std::nullopt;
    return n;
}

namespace {

// Reads `fd` to its end in blocks; closes it either way. `tamano` is told first, when known.
Resultado<> leerDescriptor(int fd, const fs::path& ruta, const std::function<void(std::size_t)>& tamano,
                           const std::function<void(std::string_view)>& bloque) {
    if (tamano)
        if (auto n = nativo::tamanoAbierto(fd)) tamano(static_cast<std::size_t>(*n));
    char datos[64 * 1024];
    while (true) {
        const long n = nativo::leer(fd, datos, sizeof datos);
        if (n < 0) {
            const int error = errno;
            nativo::cerrar(fd);
            return Fallo{utf8DeRuta(ruta), nativo::textoError(error)};
        }
        if (n == 0) break;
        bloque(std::string_view(datos, static_cast<std::size_t>(n)));
    }
    nativo::cerrar(fd);
    return {};
}

}  // namespace

Resultado<> leerPorBloques(const fs::path& ruta, const std::function<void(std::string_view)>& bloque) {
    const int fd = nativo::abrirLectura(ruta);
    if (fd < 0) return Fallo{utf8DeRuta(ruta), nativo::textoError(errno)};
    return leerDescriptor(fd, ruta, {}, bloque);
}

Resultado<std::string> leer(const fs::path& ruta) {
    const int fd = nativo::abrirLectura(ruta);
    if (fd < 0) return Fallo{utf8DeRuta(ruta), nativo::textoError(errno)};
    std::string contenido;
    auto leido = leerDescriptor(
        fd, ruta, [&](std::size_t n) { contenido.reserve(n); }, [&](std::string_view b) { contenido.append(b); });
    if (!leido) return leido.error();
    return contenido;
}

std::optional<DatosArchivo> datosArchivo(const fs::path& ruta) {
    auto datos = nativo::datosArchivo(ruta);
    if (!datos) return std::nullopt;
    return DatosArchivo{datos->first, datos->second};
}

Resultado<bool> existe(const fs::path& ruta) {
    std::error_code ec;
    auto estado = fs::status(ruta, ec);
    if (ec && ec != std::errc::no_such_file_or_directory) return Fallo{utf8DeRuta(ruta), ec.message()};
    return fs::exists(estado);
}

Resultado<std::vector<fs::path>> listarSubcarpetas(const fs::path& raiz) {
    std::vector<fs::path> carpetas;
    std::error_code ec;
    for (fs::directory_iterator it(raiz, ec), fin; !ec && it != fin; it.increment(ec)) {
        std::error_code ec2;
        if (it->is_directory(ec2)) carpetas.push_back(it->path());
    }
    // No archive root yet is no historic yet.
    if (ec == std::errc::no_such_file_or_directory) return std::vector<fs::path>{};
    if (ec) return Fallo{utf8DeRuta(raiz), ec.message()};
    std::sort(carpetas.begin(), carpetas.end(),
              [](const fs::path& a, const fs::path& b) { return utf8DeRuta(a.filename()) < utf8DeRuta(b.filename()); });
    return carpetas;
}

int limpiarTemporales(const fs::path& raiz) {
    int borrados = 0;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(raiz, fs::directory_options::skip_permission_denied, ec), fin;
         !ec && it != fin; it.increment(ec)) {
        std::string nombre = utf8DeRuta(it->path().filename());
        std::error_code ec2;
        if (nombre.starts_with('.') && nombre.ends_with(kSufijoTemporal) && it->is_regular_file(ec2) &&
            fs::remove(it->path(), ec2))
            ++borrados;
    }
    return borrados;
}

}  // namespace orvendal::archivos
