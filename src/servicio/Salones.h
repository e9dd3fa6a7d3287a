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

// The school's classrooms, loaded at login, under their ids.
class Salones : public ColeccionClaves<Salon, 2> {
  public:
    // Adds the records of the classroom list (the "matrix" reply).
    void cargar(std::string_view rta);
    // One line per record read, as the classroom list shows it: the id as the service sent it
    // (a line break in front), "   : " and the name. Windows-1252.
    const std::vector<std::string>& lineas() const { return lineas_; }

  private:
    std::vector<std::string> lineas_;
};

}  // namespace orvendal
