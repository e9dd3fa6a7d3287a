#pragma once

#include <functional>
#include <string>

namespace orvendal {

class Module1;
class tcSalones;
class tcAlumnos;
class tcMaterias;
struct Cuenta;

inline constexpr const char* kListoHistorico = "Listo Historico";

// The "Descargar" click: the whole historic of the logged-in school and year, stage by stage,
// ending with the closing message. `cargaListaHistoricos` refreshes the list of historics.
void descargarHistorico(Module1& m, tcSalones& salones, tcAlumnos& alumnos, tcMaterias& materias,
                        const std::function<void()>& cargaListaHistoricos);

// The line that follows "Listo Historico" when items failed; empty when none did.
std::string lineaFallos(const Cuenta& cuenta);

}  // namespace orvendal
