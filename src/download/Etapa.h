#pragma once

#include <string>

namespace orvendal {

class Module1;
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

}  // namespace orvendal
