#pragma once

#include <filesystem>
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

}  // namespace orvendal::pruebas
