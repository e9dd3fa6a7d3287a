#include "download/EtapasSalones.h"

#include "download/Etapa.h"
#include "service/tcSalones.h"

namespace orvendal {
namespace {

std::vector<Reemplazo> pares(const Module1& m, bool conNota) {
    const std::string& o = m.ajustes().origenServicio;
    std::vector<Reemplazo> r = {{m.imagenesColegio(), "..\\images\\"}};
    // Before the general label address, which would otherwise leave the colon in the page.
    if (conNota) r.push_back({o + "/imgTXT.php?txt=NOTA:", "../images/labels/NOTA"});
    r.push_back({o + "/imgTXT.php?txt=", "../images/labels/"});
    return r;
}

std::function<std::pair<std::string, std::string>(const std::string&)> consolidado(const Module1& m, const char* ruta) {
    return [&m, ruta](const std::string& id) {
        return std::pair{m.ajustes().origenServicio + "/notas/" + m.idcolegio + ruta + id + "/4/quorvexo/",
                         std::string()};
    };
}

}  // namespace

void downSalones(Module1& m, tcSalones& salones) {
    descargarPaginas(m, salones,
                     {carpeta::kSalones, "Descargando Salones", "Descargando Salon (",
                      [&m](const std::string& id) {
                          return std::pair{m.ajustes().origenServicio + "/querys/quorvexo/alumnos.php",
                                           "idcolegio=" + m.idcolegio + "&tipo=html&salon=" + id};
                      },
                      pares(m, true)});
}

void downConsolidadoN(Module1& m, tcSalones& salones) {
    descargarPaginas(m, salones,
                     {carpeta::kConsolidadoN, "Descargando Consolidado Notas", "Descargando Consolidado Notas (",
                      consolidado(m, "/2010/consolidado/"), pares(m, true)});
}

void downConsolidadoF(Module1& m, tcSalones& salones) {
    descargarPaginas(m, salones,
                     {carpeta::kConsolidadoF, "Descargando Consolidado Fallas", "Descargando Consolidado Fallas (",
                      consolidado(m, "/2010/consolidadof/"), pares(m, false)});
}

}  // namespace orvendal
