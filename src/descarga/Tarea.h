#pragma once

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <stop_token>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "historico/DiarioDescarga.h"
#include "historico/UbicacionHistorico.h"
#include "plataforma/Huella.h"
#include "plataforma/Resultado.h"
#include "servicio/ClienteServicio.h"
#include "servicio/Contexto.h"
#include "servicio/Recuento.h"
#include "servicio/Sesion.h"

namespace orvendal {

class Seguimiento;

// One item a run tried to store, by the file it was for (relative to the historic, '/' between
// folders; empty for a list), and why it failed when it did.
struct Anotacion {
    std::string ruta;
    std::optional<Fallo> fallo;
};

// What a repair asks for besides the files not on disk: those the historic's last run failed;
// and what it leaves alone although not on disk: the files the service said it has not (a
// student without a photo). Paths as Anotacion has them.
struct Pendientes {
    std::unordered_set<std::string> fallidos;
    std::unordered_set<std::string> ausentes;
};

// One run of a routine (a download, a batch): where it works, for which session, who follows it,
// what stops it, and the tally of its own. A batch started in the middle of a download is a run
// of its own.
class Tarea {
  public:
    Tarea(Contexto& contexto, const Sesion& sesion, Seguimiento& seguimiento, std::stop_token parada = {});
    Tarea(const Tarea&) = delete;
    Tarea& operator=(const Tarea&) = delete;

    const Ajustes& ajustes() const { return contexto_.ajustes; }
    const std::string& origen() const { return contexto_.ajustes.origenServicio; }
    const Sesion& sesion() const { return sesion_; }
    Contexto& contexto() { return contexto_; }
    Seguimiento& seguimiento() { return seguimiento_; }
    ClienteServicio& cliente() { return cliente_; }
    const Recuento& recuento() const { return recuento_; }

    // Whether the run was asked to stop. From then on nothing more is asked of the service, and
    // what fails is not counted: the stop cut it short.
    bool cancelada() const { return cliente_.cancelado(); }
    // Runs the work queued to run between items, if any: called after each item of a stage.
    void entreElementos();
    // The tally as the run ends: cancelled or not.
    const Recuento& cerrarRecuento();

    // The session's school images on the service (origin, "/images/colegios/", id, "/").
    std::string imagenesColegio() const;
    // Where the run's historic is: made when first asked, from the root and the session as they
    // are then (a run is made before its session is complete), and the same for the rest of the run.
    const UbicacionHistorico& historico() const;
    const std::filesystem::path& carpetaHistorico() const { return historico().carpeta(); }
    // The historic's "archivos" folder followed by the given folders.
    std::filesystem::path carpetaArchivos(std::initializer_list<const char*> subcarpetas = {}) const {
        return historico().archivos(subcarpetas);
    }

    // Counts one item with its outcome, and tells the front end; `ruta` is the file it was for.
    void anotar(const Resultado<>& resultado, const std::filesystem::path& ruta = {});
    // Downloads a file to `ruta` and counts it.
    void guardarArchivo(const std::string& url, const std::filesystem::path& ruta);
    // Writes a file from text (and CR LF), replacing it, and counts it; gives the outcome.
    Resultado<> guardarTexto(std::string_view texto, const std::filesystem::path& ruta);
    // The service said it has no file for `ruta`; not an item, but a repair need not ask again.
    void anotarAusente(const std::filesystem::path& ruta);

    // A repair ("Reintentar fallidos", `descargar --solo-faltantes`): set before the download
    // starts, it fetches only what the historic's last run failed and what is not on disk.
    void repararSoloFaltantes(bool si = true) { soloFaltantes_ = si; }
    bool soloFaltantes() const { return soloFaltantes_; }
    // What the repair goes by, from the historic's record; set by the download once it holds it.
    void pendientes(Pendientes pendientes) { pendientes_ = std::move(pendientes); }
    // Whether the item for `ruta` is to be asked for: always in a whole run; in a repair, when it
    // failed last time, or when no file (or an empty one) is there and the service had it.
    bool debeDescargar(const std::filesystem::path& ruta) const;

    // From now on (and for those so far) the notes are kept in a file beside the historic's record,
    // not in memory: a download's are one for each file of a large school.
    void notasJuntoAlRegistro() { diario_.llevarEn(carpetaHistorico()); }
    // Every item so far, in order, with what was written for a file stored from text; the run's
    // record goes by them.
    void recorrerNotas(const std::function<void(NotaDescarga&)>& cadaUna) { diario_.recorrer(cadaUna); }
    std::size_t notas() const { return diario_.cuantas(); }
    // The notes so far are in the run's record: they go (and their file).
    void notasRegistradas() { diario_.olvidar(); }
    // The same, as a list: for a batch, whose items are few.
    std::vector<Anotacion> anotaciones();
    const std::vector<std::string>& ausentes() const { return ausentes_; }
    // `ruta` as the record names it: relative to the historic, '/' between folders.
    std::string rutaRelativa(const std::filesystem::path& ruta) const { return historico().relativa(ruta); }

  private:
    void anotarGuardado(const Resultado<>& resultado, const std::filesystem::path& ruta,
                        std::optional<HuellaEscrita> escrito);

    Contexto& contexto_;
    const Sesion& sesion_;
    Seguimiento& seguimiento_;
    ClienteServicio cliente_;
    mutable std::optional<UbicacionHistorico> historico_;
    Recuento recuento_;
    bool soloFaltantes_ = false;
    Pendientes pendientes_;
    DiarioDescarga diario_;
    std::vector<std::string> ausentes_;
};

}  // namespace orvendal
