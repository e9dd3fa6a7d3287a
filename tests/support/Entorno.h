#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ServicioPrueba.h"
#include "platform/TransporteCurl.h"
#include "service/ModeloVentana.h"
#include "service/Module1.h"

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

// The substitute service on a free port, and a shared module that talks to it with no pause,
// an archive in a temporary folder and the messages it would show collected.
struct Entorno {
    explicit Entorno(prueba::Escuela escuela = prueba::escuelaMuestra(), TiemposCurl tiempos = {});

    // The session values of the sample school, as a login would leave them (without its requests).
    void sesion(const std::string& usaInfoFin2 = "0", const std::string& usaCertiFin2 = "2");
    fs::path historico() const;

    // The request targets the service received, in order, without the cache-buster's value.
    std::vector<std::string> peticiones() const;

    DirectorioTemporal temporal;
    prueba::ServicioPrueba servicio;
    TransporteCurl transporte;
    ModeloVentana ventana;
    std::vector<std::string> mensajes;
    std::unique_ptr<Module1> modulo;
    int eventos = 0;  // how often pending events were let run
};

// "azar=123456" becomes "azar=N", so request logs compare with fixed texts.
std::string sinAzar(std::string objetivo);
std::string leer(const fs::path& ruta);
void escribir(const fs::path& ruta, const std::string& bytes);
// Every regular file under `raiz`, by its path relative to `raiz`, with its bytes.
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
