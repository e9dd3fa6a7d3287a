#pragma once

namespace orvendal {

class Module1;
class tcSalones;

// Per classroom: its page (with its students), its consolidated grades and its absences.
void downSalones(Module1& m, tcSalones& salones);
void downConsolidadoN(Module1& m, tcSalones& salones);
void downConsolidadoF(Module1& m, tcSalones& salones);

}  // namespace orvendal
