#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Transporte.h"
#include "service/Ajustes.h"
#include "service/ModeloVentana.h"

namespace orvendal {

// One item of a run that did not reach the disk: the address (or file) and why.
struct Fallo {
    std::string que;
    std::string motivo;
};

// What a run or batch produced: every file it tried to store, and those that failed.
struct Cuenta {
    int items = 0;
    std::vector<Fallo> fallos;
};

// The shared module: the session values, the settings and the platform the routines work with,
// and the file and text helpers.
class Module1 {
  public:
    Module1(Ajustes ajustes, Transporte& transporte, ModeloVentana& ventana);

    // Session values, set once by the login. Service text: Windows-1252 bytes.
    std::string idcolegio = "ERROR";
    std::string anoActual;
    std::string usaBoleta2;
    std::string usaInfoFin2;
    std::string usaCertiFin2;

    const Ajustes& ajustes() const { return ajustes_; }
    // The service's folder of this school's images: origin, "/images/colegios/", idcolegio, "/".
    std::string imagenesColegio() const { return ajustes_.origenServicio + "/images/colegios/" + idcolegio + "/"; }
    Transporte& transporte() { return transporte_; }
    ModeloVentana& ventana() { return ventana_; }
    void eventos() const { ventana_.eventos(); }

    // Seams for tests: the pause after each download and the uniform random number in [0, 1).
    std::function<void(int ms)> pausa;
    std::function<double()> azar;

    Cuenta cuenta;
    void anotar(bool ok, std::string que, std::string motivo = {});

    // True when a file of more than 8 bytes is at `ruta` (line breaks removed) afterwards. The
    // target is replaced only by a whole 2xx download; a failed one leaves the earlier file.
    bool descargarArchivo(const std::string& url, const std::filesystem::path& ruta);
    // Writes `texto` and CR LF, replacing the file (`borrar`) or appending; atomic either way.
    // False when nothing was written.
    bool escribirArchivo(std::string_view texto, const std::filesystem::path& ruta, bool borrar);

  private:
    Ajustes ajustes_;
    Transporte& transporte_;
    ModeloVentana& ventana_;
};

// A run's own tally for as long as it lasts: a batch started from the window in the middle of a
// download counts its items apart, and the download's tally comes back when the batch ends.
class CuentaPropia {
  public:
    explicit CuentaPropia(Module1& m) : m_(m), previa_(std::exchange(m.cuenta, {})) {}
    ~CuentaPropia() { m_.cuenta = std::move(previa_); }
    CuentaPropia(const CuentaPropia&) = delete;
    CuentaPropia& operator=(const CuentaPropia&) = delete;
    const Cuenta& actual() const { return m_.cuenta; }

  private:
    Module1& m_;
    Cuenta previa_;
};

std::string quitarSaltos(std::string_view texto);

// The page variants the session's flags choose, for the download and the batches alike.
const char* paginaInfoFinal(const Module1& m);
const char* paginaCertificado(const Module1& m);

}  // namespace orvendal
