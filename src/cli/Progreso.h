#pragma once

#include <ostream>
#include <string>

namespace orvendal {

struct ModeloVentana;

// Shows a run's progress from the window model: on a terminal one line redrawn in place (stage,
// item, counts); otherwise a plain line whenever the stage or the item changes.
class Progreso {
  public:
    // Starts from what `v` shows now, printing nothing for it.
    Progreso(std::ostream& salida, bool terminal, const ModeloVentana& v);
    void mostrar(const ModeloVentana& v);
    void terminar();

  private:
    std::ostream& salida_;
    bool terminal_;
    std::string etapa_;
    std::string elemento_;
    bool dibujado_ = false;
};

}  // namespace orvendal
