#pragma once

#include <string>
#include <string_view>

#include "servicio/ColeccionClaves.h"

namespace orvendal {

struct Alumno {
    std::string id;
    std::string nombre;
};

// The school's students, loaded by the download, under their ids.
class Alumnos : public ColeccionClaves<Alumno, 2> {
  public:
    void cargar(std::string_view rta);
};

}  // namespace orvendal
