#pragma once

namespace orvendal {

class Module1;
class Shell;

// Refills lstHistoricos with the full path of every folder under the archive root, by name;
// the choice is cleared. A missing root leaves the list empty.
void cargaListaHistoricos(Module1& m);

// A choice in the list: it becomes the chosen item and enables Command4 for good.
void elegirHistorico(Module1& m, int indice);

// "Ver Historico Año Seleccionado": asks the shell to open the chosen item followed by
// "/index.html". With nothing chosen nothing is done.
void verHistorico(Module1& m, Shell& shell);

}  // namespace orvendal
