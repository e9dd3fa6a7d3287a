/*
 * Runs a whole download through the program's own steps and captures what it left on disk, so that
 * runs can be compared file by file. A failed step is recorded as a test failure without ending
 * the test.
 */
#include "apoyo/Corrida.h"

#include <gtest/gtest.h>

#include "descarga/Descarga.h"
#include "plataforma/Rutas.h"
#include "servicio/Alumnos.h"
#include "servicio/ClienteServicio.h"
#include "servicio/InicioSesion.h"
#include "servicio/Materias.h"
#include "servicio/Salones.h"

namespace orvendal::pruebas {

Recuento descargarTodo(Entorno& e, bool soloFaltantes, const std::string& anio) {
    e.sesion();
    // After e.sesion(), which sets 2026 and would overwrite this year.
    e.valores.anoActual = anio;
    e.valores.usuario = "secretaria";
    ClienteServicio cliente(e.contexto);
    auto salones = cargarSalones(cliente, e.servicio.origen(), e.valores);
    EXPECT_TRUE(salones.ok());
    Tarea tarea(e.contexto, e.valores, e.seguimiento, e.parada.get_token());
    tarea.repararSoloFaltantes(soloFaltantes);
    Alumnos alumnos;
    Materias materias;
    auto r = descargarHistorico(tarea, salones ? salones.valor() : Salones{}, alumnos, materias);
    EXPECT_TRUE(r.ok()) << r.error().que << ": " << r.error().motivo;
    return r ? r.valor() : Recuento{};
}

std::map<std::string, Estampa> estampas(const fs::path& historico) {
    std::map<std::string, Estampa> todo;
    // The keys are UTF-8 text relative to historico, turned back into paths to read each time.
    for (const auto& [ruta, bytes] : contenido(historico))
        todo[ruta] = {bytes, fs::last_write_time(historico / rutaDesdeUtf8(ruta))};
    return todo;
}

}  // namespace orvendal::pruebas
