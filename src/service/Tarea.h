#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>

#include "platform/Resultado.h"
#include "service/ClienteServicio.h"
#include "service/Contexto.h"
#include "service/Recuento.h"
#include "service/Sesion.h"

namespace orvendal {

class Seguimiento;

// One run of a routine (a download, a batch): where it works, for which session, who follows it,
// and the tally of its own. A batch started in the middle of a download is a run of its own.
class Tarea {
  public:
    Tarea(Contexto& contexto, const Sesion& sesion, Seguimiento& seguimiento);
    Tarea(const Tarea&) = delete;
    Tarea& operator=(const Tarea&) = delete;

    const Ajustes& ajustes() const { return contexto_.ajustes; }
    const std::string& origen() const { return contexto_.ajustes.origenServicio; }
    const Sesion& sesion() const { return sesion_; }
    Contexto& contexto() { return contexto_; }
    Seguimiento& seguimiento() { return seguimiento_; }
    ClienteServicio& cliente() { return cliente_; }
    const Recuento& recuento() const { return recuento_; }

    // The session's school images on the service (origin, "/images/colegios/", id, "/").
    std::string imagenesColegio() const;
    std::filesystem::path carpetaHistorico() const;
    // The historic's "archivos" folder followed by the given folders.
    std::filesystem::path carpetaArchivos(std::initializer_list<const char*> subcarpetas = {}) const;

    // Counts one item with its outcome, and tells the front end.
    void anotar(const Resultado<>& resultado);
    // Downloads a file to `ruta` and counts it.
    void guardarArchivo(const std::string& url, const std::filesystem::path& ruta);
    // Writes a file from text (and CR LF), replacing it, and counts it; gives the outcome.
    Resultado<> guardarTexto(std::string_view texto, const std::filesystem::path& ruta);

  private:
    Contexto& contexto_;
    const Sesion& sesion_;
    Seguimiento& seguimiento_;
    ClienteServicio cliente_;
    Recuento recuento_;
};

}  // namespace orvendal
