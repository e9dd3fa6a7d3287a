#pragma once

#include <optional>
#include <string>

namespace orvendal::pruebas {

// Sets an environment variable of the test's own process for as long as it lives; the earlier
// value, or its absence, comes back after.
class Variable {
  public:
    Variable(const char* nombre, const std::string& valor);
    ~Variable();
    Variable(const Variable&) = delete;
    Variable& operator=(const Variable&) = delete;

  private:
    std::string nombre_;
    std::optional<std::string> anterior_;
};

}  // namespace orvendal::pruebas
