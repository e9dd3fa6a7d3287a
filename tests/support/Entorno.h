#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ServicioPrueba.h"
#include "platform/Reloj.h"
#include "platform/TransporteCurl.h"
#include "service/Contexto.h"
#include "service/ModeloVentana.h"
#include "service/Sesion.h"
#include "service/Tarea.h"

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
// a temporary folder, the window model following its progress and the messages it would show
// collected.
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
    ModeloVentana ventana;
    std::vector<std::string> mensajes;
    int eventos = 0;  // how often pending events were let run
    Tarea tarea;      // a run with the session above, followed by the window model
};

// "azar=123456" becomes "azar=N", so request logs compare with fixed texts.
std::string sinAzar(std::string objetivo);
std::string leer(const fs::path& ruta);
void escribir(const fs::path& ruta, const std::string& bytes);

}  // namespace orvendal::pruebas
