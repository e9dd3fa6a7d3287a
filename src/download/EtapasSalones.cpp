#include "download/EtapasSalones.h"

#include <functional>

#include "download/Etapa.h"
#include "service/CarpetaHistorico.h"
#include "service/Module1.h"
#include "service/frmCargador.h"
#include "service/localizarPagina.h"
#include "service/tcSalones.h"

namespace orvendal {
namespace {

struct EtapaSalon {
    const char* carpeta;
    const char* caption;
    const char* inicio;  // of each progress text
    std::function<std::pair<std::string, std::string>(const tcUnSalon&)> peticion;  // address and parameters
    std::vector<Reemplazo> reemplazos;
};

void recorrer(Module1& m, tcSalones& salones, const EtapaSalon& etapa) {
    const std::filesystem::path destino = carpetaArchivos(m, {etapa.carpeta});
    crearCarpetas(m, destino);
    const int total = salones.Count();
    iniciarEtapa(m, total, etapa.caption);
    frmCargador cargador(m);
    int n = 0;
    for (const tcUnSalon& s : salones) {
        ++n;
        if (salones.nuevaDescarga)
            salones.nuevaDescarga(etapa.inicio + s.id + "): " + s.salon + sufijoProgreso(n, total));
        auto [url, parametros] = etapa.peticion(s);
        guardarPagina(m, cargador.conectar(url, parametros, true), etapa.reemplazos, BloqueScripts::ninguno,
                      destino / (componente(s.id) + ".html"));
        m.ventana().barra1.avanzar();
        m.eventos();
    }
}

Reemplazo imagenesColegio(const Module1& m) {
    return {m.ajustes().origenServicio + "/images/colegios/" + m.idcolegio + "/", "..\\images\\"};
}
Reemplazo etiquetaNota(const Module1& m) {
    return {m.ajustes().origenServicio + "/imgTXT.php?txt=NOTA:", "../images/labels/NOTA"};
}
Reemplazo etiquetas(const Module1& m) { return {m.ajustes().origenServicio + "/imgTXT.php?txt=", "../images/labels/"}; }

std::function<std::pair<std::string, std::string>(const tcUnSalon&)> consolidado(const Module1& m, const char* ruta) {
    return [&m, ruta](const tcUnSalon& s) {
        return std::pair{m.ajustes().origenServicio + "/notas/" + m.idcolegio + ruta + s.id + "/4/quorvexo/",
                         std::string()};
    };
}

}  // namespace

void downSalones(Module1& m, tcSalones& salones) {
    recorrer(m, salones,
             {carpeta::kSalones, "Descargando Salones", "Descargando Salon (",
              [&m](const tcUnSalon& s) {
                  return std::pair{m.ajustes().origenServicio + "/querys/quorvexo/alumnos.php",
                                   "idcolegio=" + m.idcolegio + "&tipo=html&salon=" + s.id};
              },
              {imagenesColegio(m), etiquetaNota(m), etiquetas(m)}});
}

void downConsolidadoN(Module1& m, tcSalones& salones) {
    recorrer(m, salones,
             {carpeta::kConsolidadoN, "Descargando Consolidado Notas", "Descargando Consolidado Notas (",
              consolidado(m, "/2010/consolidado/"), {imagenesColegio(m), etiquetaNota(m), etiquetas(m)}});
}

void downConsolidadoF(Module1& m, tcSalones& salones) {
    recorrer(m, salones,
             {carpeta::kConsolidadoF, "Descargando Consolidado Fallas", "Descargando Consolidado Fallas (",
              consolidado(m, "/2010/consolidadof/"), {imagenesColegio(m), etiquetas(m)}});
}

}  // namespace orvendal
