#include "descarga/EtapasSalones.h"

#include "descarga/Etapa.h"

namespace orvendal {
namespace {

std::vector<Reemplazo> pares(const Tarea& t, bool conNota) {
    const std::string& o = t.origen();
    std::vector<Reemplazo> r = {{t.imagenesColegio(), "..\\images\\"}};
    // Before the general label address, which would otherwise leave the colon in the page.
    if (conNota) r.push_back({o + "/imgTXT.php?txt=NOTA:", "../images/labels/NOTA"});
    r.push_back({o + "/imgTXT.php?txt=", "../images/labels/"});
    return r;
}

std::function<std::pair<std::string, std::string>(const std::string&)> consolidado(const Tarea& t, const char* ruta) {
    return [raiz = t.origen() + "/notas/" + t.sesion().idColegio + ruta](const std::string& id) {
        return std::pair{raiz + id + "/4/quorvexo/", std::string()};
    };
}

}  // namespace

void descargarSalones(Tarea& t, const Salones& salones) {
    descargarPaginas(
        t, salones,
        {etapas::kSalones, carpeta::kSalones, "Descargando Salones", "Descargando Salon (",
         [url = t.origen() + "/querys/quorvexo/alumnos.php", id = t.sesion().idColegio](const std::string& salon) {
             return std::pair{url, "idcolegio=" + id + "&tipo=html&salon=" + salon};
         },
         pares(t, true)});
}

void descargarConsolidadoNotas(Tarea& t, const Salones& salones) {
    descargarPaginas(t, salones,
                     {etapas::kConsolidadoNotas, carpeta::kConsolidadoN, "Descargando Consolidado Notas",
                      "Descargando Consolidado Notas (", consolidado(t, "/2010/consolidado/"), pares(t, true)});
}

void descargarConsolidadoFallas(Tarea& t, const Salones& salones) {
    descargarPaginas(t, salones,
                     {etapas::kConsolidadoFallas, carpeta::kConsolidadoF, "Descargando Consolidado Fallas",
                      "Descargando Consolidado Fallas (", consolidado(t, "/2010/consolidadof/"), pares(t, false)});
}

}  // namespace orvendal
