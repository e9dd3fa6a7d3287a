#pragma once

#include <optional>
#include <string>

namespace orvendal::pruebas {

// The variables that move the user's settings folder and the system's (a list of folders on POSIX,
// one folder on Windows).
#if defined(_WIN32)
inline constexpr const char* kCarpetaAjustesUsuario = "APPDATA";
inline constexpr const char* kCarpetasAjustesSistema = "PROGRAMDATA";
#else
inline constexpr const char* kCarpetaAjustesUsuario = "XDG_CONFIG_HOME";
inline constexpr const char* kCarpetasAjustesSistema = "XDG_CONFIG_DIRS";
#endif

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
