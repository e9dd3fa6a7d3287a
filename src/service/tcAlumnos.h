#pragma once

#include <functional>
#include <string>

#include "service/ColeccionClaves.h"
#include "service/tcUnAlumno.h"

namespace orvendal {

// The school's students, loaded by the download run.
class tcAlumnos : public ColeccionClaves<tcUnAlumno> {
  public:
    Registro Add(const std::string& id, const std::string& nombre, const std::string& sKey);
    void cargar(const std::string& rta);

    std::function<void(const std::string& elem)> nuevaDescarga;
};

}  // namespace orvendal
