#include "download/downLabels.h"

#include <unordered_set>

#include "download/Etapa.h"
#include "platform/Texto.h"
#include "service/CarpetaHistorico.h"
#include "service/Module1.h"
#include "service/tcMaterias.h"

namespace orvendal {
namespace {

std::string etiqueta(std::string texto) {
    for (char& c : texto)
        if (c == '-') c = ' ';
    return texto;
}

}  // namespace

void downLabels(Module1& m, tcMaterias& materias) {
    ModeloVentana& v = m.ventana();
    const std::string base = m.ajustes().origenServicio + "/imgTXT.php?txt=";
    const std::filesystem::path destino = carpetaArchivos(m, {carpeta::kImages, carpeta::kLabels});
    crearCarpetas(m, destino);
    const int total = materias.Count();
    iniciarEtapa(m, total + 12, "Descargando Labels de Materias");

    // An empty label names no file, so nothing is fetched for it.
    auto descargar = [&](const std::string& url, const std::string& texto) {
        std::string nombre = componente(texto);
        if (!nombre.empty()) m.descargarArchivo(url, destino / nombre);
    };

    std::vector<std::string> areas;
    std::unordered_set<std::string> vistas;
    auto agregarArea = [&](const std::string& area) {
        if (vistas.insert(texto::mayusculas1252(area)).second) areas.push_back(area);
    };
    int n = 0;
    for (const tcUnaMateria& materia : materias) {
        ++n;
        std::string texto = etiqueta(materia.nombre);
        v.estadoHS.texto = texto::cp1252AUtf8("Label: " + texto + sufijoProgreso(n, total));
        descargar(base + texto, texto);
        agregarArea(etiqueta(materia.area));
        v.barra1.avanzar();
        m.eventos();
    }
    agregarArea("Total Fallas");

    n = 0;
    v.barra1.fijarValor(0);
    const int totalAreas = static_cast<int>(areas.size());
    for (const std::string& area : areas) {
        ++n;
        v.estadoHS.texto = texto::cp1252AUtf8("Label: " + area + sufijoProgreso(n, totalAreas));
        descargar(texto::reemplazarTodo(base + area, " ", "%20"), area);
        v.barra1.avanzar();
        m.eventos();
    }

    descargar(base + "Nro%20Perdidas", "Nro Perdidas");
    descargar(base + "Promedio", "Promedio");
    descargar(base + "Puesto", "Puesto");
}

}  // namespace orvendal
