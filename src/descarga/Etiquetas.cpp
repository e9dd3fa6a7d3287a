#include "descarga/Etiquetas.h"

#include <unordered_set>

#include "descarga/Etapa.h"
#include "plataforma/Rutas.h"
#include "plataforma/Texto.h"
#include "servicio/Materias.h"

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
    const std::size_t total = materias.size();
    s.etapa(etapas::kEtiquetas, "Descargando Labels de Materias", static_cast<int>(total) + 12);

    std::vector<std::string> areas;
    std::unordered_set<std::string> vistas;
    auto agregarArea = [&](const std::string& area) {
        if (vistas.insert(texto::mayusculas1252(area)).second) areas.push_back(area);
    };
    for (const Materia& materia : materias) agregarArea(etiqueta(materia.area));
    agregarArea("Total Fallas");

    // One tanda: the subjects, then on the same bar the distinct areas, then the three fixed titles.
    const std::size_t fijos = total + areas.size();
    const std::pair<const char*, const char*> titulos[] = {
        {"Nro%20Perdidas", "Nro Perdidas"}, {"Promedio", "Promedio"}, {"Puesto", "Puesto"}};
    struct Etiqueta {
        std::string url, texto;
    };
    auto etiquetaDe = [&](std::size_t i) -> Etiqueta {
        if (i < total) {
            std::string texto = etiqueta(materias[i].nombre);
            return {base + texto, texto};
        }
        if (i < fijos) {
            const std::string& area = areas[i - total];
            return {texto::reemplazarTodo(base + area, " ", "%20"), area};
        }
        return {base + titulos[i - fijos].first, titulos[i - fijos].second};
    };
    Encargos encargos;
    encargos.cuantos = fijos + std::size(titulos);
    encargos.empezar = [&](std::size_t i) {
        if (i < total)
            s.elemento(static_cast<int>(i) + 1, static_cast<int>(total),
                       texto::cp1252AUtf8("Label: " + etiquetaDe(i).texto));
        else if (i < fijos)
            s.elemento(static_cast<int>(i - total) + 1, static_cast<int>(areas.size()),
                       texto::cp1252AUtf8("Label: " + etiquetaDe(i).texto));
    };
    encargos.primero = [&](std::size_t i) -> std::optional<Encargo> {
        Etiqueta e = etiquetaDe(i);
        // An empty label names no file, so nothing is fetched for it.
        std::string nombre = componente(e.texto);
        if (nombre.empty() || !t.debeDescargar(destino / rutaDesdeUtf8(nombre))) return std::nullopt;
        return Encargo{std::move(e.url), {}, false, {}, destino / rutaDesdeUtf8(nombre)};
    };
    encargos.entregar = [&](std::size_t i, std::vector<Respuesta>& hechas) {
        if (!hechas.empty())
            t.anotar(hechas.front().resultado(), destino / rutaDesdeUtf8(componente(etiquetaDe(i).texto)));
        if (i >= fijos) return;
        s.avance();
    };
    t.cliente().encargar(encargos);
}

}  // namespace orvendal
