#pragma once

namespace orvendal {

class Tarea;
class Materias;

// The label images: one per subject name, one per distinct area, "Total Fallas" and the three
// fixed titles.
void descargarEtiquetas(Tarea& tarea, const Materias& materias);

}  // namespace orvendal
