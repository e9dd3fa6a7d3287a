#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "ServicioPrueba.h"
#include "apoyo/SeguimientoGrabado.h"
#include "descarga/Tarea.h"
#include "plataforma/Reloj.h"
#include "plataforma/TransporteCurl.h"
#include "servicio/Contexto.h"
#include "servicio/Sesion.h"

namespace orvendal {
namespace fs = std::filesystem;
}

namespace orvendal::pruebas {

// A fresh folder under the system's temporary folder, removed with everything in it.
class DirectorioTemporal {
  public:
    DirectorioTemporal();
    ~DirectorioTemporal();
    DirectorioTemporal(const DirectorioTemporal&) = delete;
    DirectorioTemporal& operator=(const DirectorioTemporal&) = delete;
    const fs::path& ruta() const { return ruta_; }

  private:
    fs::path ruta_;
};

// A clock that moves only when told to; its pauses are recorded and move it on.
class RelojPrueba final : public Reloj {
  public:
    Instante ahora() const override { return ahora_; }
    void dormir(std::chrono::milliseconds duracion) override {
        pausas.push_back(static_cast<int>(duracion.count()));
        ahora_ += duracion;
    }
    void avanzar(std::chrono::milliseconds duracion) { ahora_ += duracion; }
    std::vector<int> pausas;

  private:
    Instante ahora_{};
};

// The substitute service on a free port, and a run that talks to it with no pause, an archive in
// a temporary folder, what it tells its front end recorded, and a stop a test can ask for.
struct Entorno {
    explicit Entorno(prueba::Escuela escuela = prueba::escuelaMuestra(), TiemposCurl tiempos = {});
    Entorno(const Entorno&) = delete;
    Entorno& operator=(const Entorno&) = delete;

    // The session values of the sample school, as a login would leave them (without its requests).
    void sesion(const std::string& usaInfoFin2 = "0", const std::string& usaCertiFin2 = "2");
    fs::path historico() const;
    const Ajustes& ajustes() const { return contexto.ajustes; }

    // The request targets the service received, in order, without the cache-buster's value.
    std::vector<std::string> peticiones() const;

    DirectorioTemporal temporal;
    prueba::ServicioPrueba servicio;
    TransporteCurl transporte;
    Contexto contexto;
    Sesion valores;
    SeguimientoGrabado seguimiento;
    std::stop_source parada;
    Tarea tarea;  // a run with the session above, followed by `seguimiento`, stopped by `parada`
};

// Whether `servicio` has received `n` requests within 5 seconds: for what arrives while the caller
// waits for nothing.
bool recibidas(const prueba::ServicioPrueba& servicio, std::size_t n);
// Whether `servicio` has received a request for `ruta` (its target up to the query) within 5 seconds.
bool recibida(const prueba::ServicioPrueba& servicio, std::string_view ruta);
// "azar=123456" becomes "azar=N", so request logs compare with fixed texts.
std::string sinAzar(std::string objetivo);
std::string leer(const fs::path& ruta);
void escribir(const fs::path& ruta, const std::string& bytes);
// Every regular file under `raiz`, by its path relative to `raiz` (UTF-8, "/" between its parts, as
// the program's records write it), with its bytes; the program's
// own files (its .orvendal folders: locks, records, the student index) left out.
std::map<std::string, std::string> contenido(const fs::path& raiz);

// A program of the build, by name.
std::string binario(const std::string& nombre);
// The options that point orvendal-cli at the service of `e` and at `archivo` as its archive, with
// no pause; `resto` follows. comandoCli() puts the program in front.
std::vector<std::string> opcionesCli(const Entorno& e, const fs::path& archivo,
                                     const std::vector<std::string>& resto = {});
std::vector<std::string> comandoCli(const Entorno& e, const fs::path& archivo,
                                    const std::vector<std::string>& resto = {});
// The variable orvendal-cli takes the password from; by default the sample school's administrator's.
std::string claveEnEntorno(const std::string& clave = "admin-2026");

}  // namespace orvendal::pruebas
