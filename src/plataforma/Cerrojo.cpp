#include "plataforma/Cerrojo.h"

#include <map>
#include <mutex>

#include "plataforma/Archivos.h"
#include "plataforma/Nativo.h"
#include "plataforma/Rutas.h"

namespace orvendal::archivos {
namespace {

namespace fs = std::filesystem;

constexpr const char* kArchivoCerrojo = "cerrojo";

struct Tomado {
    std::intptr_t manejador = -1;
    int veces = 0;
};

// The folders this process holds, by the lock file's path.
std::mutex& mutex() {
    static std::mutex m;
    return m;
}
std::map<std::string, Tomado>& tomados() {
    static std::map<std::string, Tomado> t;
    return t;
}

}  // namespace

bool Cerrojo::ocupadaPorOtro(const fs::path& carpeta) {
    return nativo::archivoCerrojoOcupado(carpeta / kCarpetaPropia / kArchivoCerrojo);
}

Resultado<Cerrojo, RechazoCerrojo> Cerrojo::tomar(const fs::path& carpeta) {
    const fs::path propia = carpeta / kCarpetaPropia;
    if (auto hecha = crearCarpeta(propia); !hecha) return RechazoCerrojo{false, hecha.error()};
    std::error_code ec;
    // The folder resolved, so that two spellings of it share the hold; the lock file itself is
    // never followed.
    const fs::path archivo = fs::weakly_canonical(propia, ec) / kArchivoCerrojo;
    const std::string clave = utf8DeRuta(archivo);

    std::lock_guard bloqueo(mutex());
    auto& t = tomados();
    if (auto it = t.find(clave); it != t.end()) {
        ++it->second.veces;
        return Cerrojo(clave, false);
    }
    auto cerrojo = nativo::tomarArchivoCerrojo(archivo);
    if (cerrojo.ocupado)
        return RechazoCerrojo{
            true, {utf8DeRuta(carpeta), "otra ejecuci\u00f3n lo est\u00e1 escribiendo; espere a que termine"}};
    if (cerrojo.manejador == -1) return RechazoCerrojo{false, {utf8DeRuta(carpeta), cerrojo.motivo}};
    t[clave] = {cerrojo.manejador, 1};
    return Cerrojo(clave, true);
}

Cerrojo::Cerrojo(Cerrojo&& otro) noexcept : clave_(std::exchange(otro.clave_, {})), primero_(otro.primero_) {}

Cerrojo& Cerrojo::operator=(Cerrojo&& otro) noexcept {
    if (this != &otro) {
        soltar();
        clave_ = std::exchange(otro.clave_, {});
        primero_ = otro.primero_;
    }
    return *this;
}

Cerrojo::~Cerrojo() { soltar(); }

void Cerrojo::soltar() {
    if (clave_.empty()) return;
    std::lock_guard bloqueo(mutex());
    auto& t = tomados();
    if (auto it = t.find(clave_); it != t.end() && --it->second.veces == 0) {
        nativo::soltarArchivoCerrojo(it->second.manejador);
        t.erase(it);
    }
    clave_.clear();
}

}  // namespace orvendal::archivos
