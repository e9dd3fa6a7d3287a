#pragma once

#include <functional>
#include <string>

#include "service/Module1.h"

namespace orvendal {

class tcSalones;
class tcAlumnos;
class tcMaterias;

inline constexpr const char* kListoHistorico = "Listo Historico";

// The "Descargar" click: the whole historic of the logged-in school and year, stage by stage,
// ending with the closing message. `cargaListaHistoricos` refreshes the list of historics.
// Gives what the run tried to store and what failed.
Cuenta descargarHistorico(Module1& m, tcSalones& salones, tcAlumnos& alumnos, tcMaterias& materias,
                          const std::function<void()>& cargaListaHistoricos);

// The line that follows "Listo Historico" when items failed; empty when none did.
std::string lineaFallos(const Cuenta& cuenta);

}  // namespace orvendal
