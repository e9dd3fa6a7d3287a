#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "descarga/Localizacion.h"
#include "descarga/Tarea.h"
#include "historico/CarpetaHistorico.h"
#include "plataforma/Rutas.h"
#include "plataforma/Texto.h"
#include "servicio/Alumnos.h"
#include "servicio/Salones.h"
#include "servicio/Seguimiento.h"

namespace orvendal {

// The download's stages, in order, as the run numbers them.
namespace etapas {
inline constexpr int kComunes = 1;
inline constexpr int kSalones = 2;
inline constexpr int kConsolidadoNotas = 3;
inline constexpr int kConsolidadoFallas = 4;
inline constexpr int kInformesFinales = 5;
inline constexpr int kCertificados = 6;
inline constexpr int kMatriculas = 7;
inline constexpr int kInfoAlumnos = 8;
inline constexpr int kFotos = 9;
inline constexpr int kEtiquetas = 10;
inline constexpr int kTotal = 10;
}  // namespace etapas

// Makes the folders down to `carpeta`. A folder that cannot be made is not counted by itself:
// every file then written into it fails and is counted on its own, with the reason.
void prepararCarpeta(Tarea& tarea, const std::filesystem::path& carpeta);

// What a progress text names an item by.
inline const std::string& nombreDe(const Salon& s) { return s.nombre; }
inline const std::string& nombreDe(const Alumno& a) { return a.nombre; }

// A stage over a collection asked for as one tanda: for each item, in order, its name
// ("<inicio><id>): <name>") and `pedir(elemento)`, its first step (none: nothing to ask); once its
// steps are done (`despues`, as Encargos has it), `guardar(elemento, hechas)` and the step done.
// With one connection the front end is told of each item as it is asked for and stored.
template <class Coleccion, class Pedir, class Guardar>
void porElementoEnTanda(Tarea& t, int numero, const Coleccion& coleccion, const char* titulo, const char* inicio,
                        Pedir pedir, Guardar guardar,
                        std::function<std::optional<Encargo>(std::size_t, const Respuesta&)> despues = {}) {
    Seguimiento& s = t.seguimiento();
    const int total = static_cast<int>(coleccion.size());
    s.etapa(numero, titulo, total);
    Encargos encargos;
    encargos.cuantos = coleccion.size();
    encargos.empezar = [&](std::size_t i) {
        s.elemento(static_cast<int>(i) + 1, total,
                   texto::cp1252AUtf8(inicio + coleccion[i].id + "): " + nombreDe(coleccion[i])));
    };
    encargos.primero = [&](std::size_t i) -> std::optional<Encargo> { return pedir(coleccion[i]); };
    encargos.despues = std::move(despues);
    encargos.entregar = [&](std::size_t i, std::vector<Respuesta>& hechas) {
        guardar(coleccion[i], hechas);
        s.avance();
    };
    t.cliente().encargar(encargos);
}

// A stage that stores one offline page per item, in a folder of "archivos", named by its id.
struct EtapaPaginas {
    int numero;
    const char* carpeta;
    const char* titulo;
    const char* inicio;
    std::function<std::pair<std::string, std::string>(const std::string& id)> peticion;  // address and parameters
    std::vector<Reemplazo> reemplazos;
    BloqueScripts bloque = BloqueScripts::ninguno;
};

template <class Coleccion>
void descargarPaginas(Tarea& t, const Coleccion& coleccion, const EtapaPaginas& etapa) {
    const std::filesystem::path destino = t.carpetaArchivos({etapa.carpeta});
    prepararCarpeta(t, destino);
    auto ruta = [&](const auto& elemento) { return destino / rutaDesdeUtf8(componente(elemento.id) + ".html"); };
    porElementoEnTanda(
        t, etapa.numero, coleccion, etapa.titulo, etapa.inicio,
        [&](const auto& elemento) -> std::optional<Encargo> {
            if (!t.debeDescargar(ruta(elemento))) return std::nullopt;
            auto [url, parametros] = etapa.peticion(elemento.id);
            return Encargo{std::move(url), std::move(parametros)};
        },
        [&](const auto& elemento, std::vector<Respuesta>& hechas) {
            // Counted inside; the stage goes on whatever the outcome.
            if (!hechas.empty()) (void)guardarPagina(t, hechas.front(), etapa.reemplazos, etapa.bloque, ruta(elemento));
        });
}

}  // namespace orvendal
