#pragma once

#include <string>

#include "plataforma/Resultado.h"
#include "servicio/Recuento.h"

namespace orvendal {

class Tarea;
class Salones;
class Alumnos;
class Materias;

inline constexpr const char* kListoHistorico = "Listo Historico";
inline constexpr const char* kDescargaCancelada = "Descarga cancelada; se conservan las versiones anteriores";

// The whole historic of the logged-in school and year, stage by stage, ending with the closing
// message. The students and subjects are loaded into `alumnos` and `materias` on the way. A run
// asked to stop ends at once (the item in progress stores nothing) and records what it stored,
// the historic's lock released, and says it was cancelled.
// Gives what the run tried to store and what failed; or, before anything is asked or shown, why
// the historic cannot be written: its folder cannot be made, or another run is writing it.
Resultado<Recuento> descargarHistorico(Tarea& tarea, const Salones& salones, Alumnos& alumnos, Materias& materias);

// What the front ends say of a download that could not start.
std::string mensajeNoEmpezada(const Fallo& fallo);

// The line that follows "Listo Historico" when items failed; empty when none did.
std::string lineaFallos(const Recuento& recuento);
// What a repair says after "Listo Historico": how many it repaired and how many still fail.
std::string lineaReparacion(const Recuento& recuento);

}  // namespace orvendal
