#pragma once

#include "apoyo/Entorno.h"
#include "servicio/Recuento.h"

namespace orvendal::pruebas {

// A whole download into e's archive by the session e.sesion() gives (year `anio`), the
// classrooms loaded from the service first, as a front end runs it: a run of its own each time,
// a repair when asked, stopped by e.parada.
Recuento descargarTodo(Entorno& e, bool soloFaltantes = false, const std::string& anio = "2026");

// Every regular file of a historic but the program's own, with its bytes and its time.
struct Estampa {
    std::string bytes;
    fs::file_time_type modificado;
    bool operator==(const Estampa&) const = default;
};
std::map<std::string, Estampa> estampas(const fs::path& historico);

}  // namespace orvendal::pruebas
