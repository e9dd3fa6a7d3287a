#pragma once

#include <string>

#include "service/Recuento.h"

namespace orvendal {

class Tarea;
class Salones;
class Alumnos;
class Materias;

inline constexpr const char* kListoHistorico = "Listo Historico";

// The whole historic of the logged-in school and year, stage by stage, ending with the closing
// message. The students and subjects are loaded into `alumnos` and `materias` on the way.
// Gives what the run tried to store and what failed.
Recuento descargarHistorico(Tarea& tarea, const Salones& salones, Alumnos& alumnos, Materias& materias);

// The line that follows "Listo Historico" when items failed; empty when none did.
std::string lineaFallos(const Recuento& recuento);

}  // namespace orvendal
