#pragma once

#include <functional>
#include <string>

#include "service/ColeccionClaves.h"
#include "service/tcUnSalon.h"

namespace orvendal {

struct ModeloVentana;

// The school's classrooms, loaded at login.
class tcSalones : public ColeccionClaves<tcUnSalon> {
  public:
    // `ventana` receives one List1 line per record read; may be null.
    explicit tcSalones(ModeloVentana* ventana = nullptr) : ventana_(ventana) {}

    Registro Add(const std::string& id, const std::string& salon, const std::string& sKey);
    void cargar(const std::string& rta);

    std::function<void(const std::string& elem)> nuevaDescarga;

  private:
    ModeloVentana* ventana_;
};

}  // namespace orvendal
