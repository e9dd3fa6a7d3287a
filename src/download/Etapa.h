#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "service/CarpetaHistorico.h"
#include "service/Module1.h"
#include "service/frmCargador.h"
#include "service/localizarPagina.h"
#include "service/tcUnAlumno.h"
#include "service/tcUnSalon.h"

namespace orvendal {

class tcSalones;
class tcAlumnos;

// A stage's start: barra1 gets the stage's items and goes back to 0, barra2 advances one step,
// estadoTS shows the caption.
void iniciarEtapa(Module1& m, int items, const char* caption);

// " - n de total", the end of every item's progress text.
std::string sufijoProgreso(int n, int total);

// The window's handlers of the collections' progress events: both show the text in estadoHS;
// the classroom one lets pending events run first.
void enlazarProgreso(Module1& m, tcSalones& salones, tcAlumnos& alumnos);

// What a progress text names an item by.
inline const std::string& nombreDe(const tcUnSalon& s) { return s.salon; }
inline const std::string& nombreDe(const tcUnAlumno& a) { return a.nombre; }

// A stage over a collection: for each item, in order, its progress event ("<inicio><id>): <name>
// - n de N"), `cadaUno`, one step of barra1 and the pending events.
template <class Coleccion, class Funcion>
void porElemento(Module1& m, Coleccion& coleccion, const char* caption, const char* inicio, Funcion cadaUno) {
    const int total = coleccion.Count();
    iniciarEtapa(m, total, caption);
    int n = 0;
    for (const auto& elemento : coleccion) {
        ++n;
        if (coleccion.nuevaDescarga)
            coleccion.nuevaDescarga(inicio + elemento.id + "): " + nombreDe(elemento) + sufijoProgreso(n, total));
        cadaUno(elemento);
        m.ventana().barra1.avanzar();
        m.eventos();
    }
}

// A stage that stores one offline page per item, in a folder of "archivos", named by its id.
struct EtapaPaginas {
    const char* carpeta;
    const char* caption;
    const char* inicio;
    std::function<std::pair<std::string, std::string>(const std::string& id)> peticion;  // address and parameters
    std::vector<Reemplazo> reemplazos;
    BloqueScripts bloque = BloqueScripts::ninguno;
};

template <class Coleccion>
void descargarPaginas(Module1& m, Coleccion& coleccion, const EtapaPaginas& etapa) {
    const std::filesystem::path destino = carpetaArchivos(m, {etapa.carpeta});
    crearCarpetas(m, destino);
    frmCargador cargador(m);
    porElemento(m, coleccion, etapa.caption, etapa.inicio, [&](const auto& elemento) {
        auto [url, parametros] = etapa.peticion(elemento.id);
        guardarPagina(m, cargador.conectar(url, parametros, true), etapa.reemplazos, etapa.bloque,
                      destino / (componente(elemento.id) + ".html"));
    });
}

}  // namespace orvendal
