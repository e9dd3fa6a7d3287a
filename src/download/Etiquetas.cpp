#include "download/Etiquetas.h"

#include <unordered_set>

#include "download/Etapa.h"
#include "platform/Rutas.h"
#include "platform/Texto.h"
#include "service/Materias.h"

namespace orvendal {
namespace {

std::string etiqueta(std::string texto) {
    for (char& c : texto)
        if (c == '-') c = ' ';
    return texto;
}

}  // namespace

void descargarEtiquetas(Tarea& t, const Materias& materias) {
    Seguimiento& s = t.seguimiento();
    const std::string base = t.origen() + "/imgTXT.php?txt=";
    const std::filesystem::path destino = t.carpetaArchivos({carpeta::kImages, carpeta::kLabels});
    prepararCarpeta(t, destino);
    const int total = static_cast<int>(materias.size());
    s.etapa(etapas::kEtiquetas, "Descargando Labels de Materias", total + 12);

    // An empty label names no file, so nothing is fetched for it.
    auto descargar = [&](const std::string& url, const std::string& texto) {
        const std::string nombre = componente(texto);
        const auto ruta = destino / rutaDesdeUtf8(nombre);
        if (!nombre.empty() && t.debeDescargar(ruta)) t.guardarArchivo(url, ruta);
    };

    std::vector<std::string> areas;
    std::unordered_set<std::string> vistas;
    auto agregarArea = [&](const std::string& area) {
        if (vistas.insert(texto::mayusculas1252(area)).second) areas.push_back(area);
    };
    int n = 0;
    for (const Materia& materia : materias) {
        std::string texto = etiqueta(materia.nombre);
        s.elemento(++n, total, texto::cp1252AUtf8("Label: " + texto));
        descargar(base + texto, texto);
        agregarArea(etiqueta(materia.area));
        s.avance();
        s.eventos();
    }
    agregarArea("Total Fallas");

    // A second pass over the same bar: the distinct areas.
    n = 0;
    const int totalAreas = static_cast<int>(areas.size());
    for (const std::string& area : areas) {
        s.elemento(++n, totalAreas, texto::cp1252AUtf8("Label: " + area));
        descargar(texto::reemplazarTodo(base + area, " ", "%20"), area);
        s.avance();
        s.eventos();
    }

    descargar(base + "Nro%20Perdidas", "Nro Perdidas");
    descargar(base + "Promedio", "Promedio");
    descargar(base + "Puesto", "Puesto");
}

}  // namespace orvendal
