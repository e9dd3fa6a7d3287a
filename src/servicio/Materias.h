#pragma once

#include <string>
#include <string_view>

#include "servicio/ColeccionClaves.h"

namespace orvendal {

struct Materia {
    std::string id;
    std::string nombre;
    std::string area;
};

// The school's subjects with their areas, loaded by the download, under their ids.
class Materias : public ColeccionClaves<Materia, 3> {
  public:
    void cargar(std::string_view rta);
};

}  // namespace orvendal
