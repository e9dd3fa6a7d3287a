#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "servicio/ColeccionClaves.h"

namespace orvendal {

struct Salon {
    std::string id;
    std::string nombre;
};

// A classroom as the classroom list shows it: the id, "   : " and the name.
std::string lineaSalon(std::string_view id, std::string_view nombre);

// The school's classrooms, loaded at login, under their ids.
class Salones : public ColeccionClaves<Salon, 2> {
  public:
    // Adds the records of the classroom list (the "matrix" reply).
    void cargar(std::string_view rta);
    // One line per record read, as the classroom list shows it: the id as the service sent it
    // (a line break in front), "   : " and the name. Windows-1252.
    const std::vector<std::string>& lineas() const { return lineas_; }
    // The classroom of each line, in the lines' order: a repeated id keeps its line and its own name.
    // The id without line breaks, as the records hold it.
    const std::vector<Salon>& deLineas() const { return deLineas_; }

  private:
    std::vector<std::string> lineas_;
    std::vector<Salon> deLineas_;
};

}  // namespace orvendal
