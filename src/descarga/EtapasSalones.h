#pragma once

namespace orvendal {

class Tarea;
class Salones;

// Per classroom: its page (with its students), its consolidated grades and its absences.
void descargarSalones(Tarea& tarea, const Salones& salones);
void descargarConsolidadoNotas(Tarea& tarea, const Salones& salones);
void descargarConsolidadoFallas(Tarea& tarea, const Salones& salones);

}  // namespace orvendal
