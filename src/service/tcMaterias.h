#pragma once

#include <functional>
#include <string>

#include "service/ColeccionClaves.h"
#include "service/tcUnaMateria.h"

namespace orvendal {

// The school's subjects with their areas, loaded by the download run.
class tcMaterias : public ColeccionClaves<tcUnaMateria> {
  public:
    // `eventos` runs after each record read; may be empty.
    explicit tcMaterias(std::function<void()> eventos = {}) : eventos_(std::move(eventos)) {}

    Registro Add(const std::string& id, const std::string& nombre, const std::string& area, const std::string& sKey);
    void cargar(const std::string& rta);

  private:
    std::function<void()> eventos_;
};

}  // namespace orvendal
