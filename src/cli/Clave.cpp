#include "cli/Clave.h"

#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <iostream>

#include "platform/Procesos.h"

namespace orvendal {
namespace {

std::optional<std::string> leerLinea() {
    std::string linea;
    if (!std::getline(std::cin, linea) && linea.empty()) return std::nullopt;
    if (!linea.empty() && linea.back() == '\r') linea.pop_back();
    return linea;
}

}  // namespace

std::optional<std::string> leerClave() {
    if (char* clave = std::getenv(kVariableClave)) {
        std::string leida(clave);
        // Wiped where it stands as well: /proc/PID/environ shows the environment the process began with.
        ::explicit_bzero(clave, leida.size());
        ::unsetenv(kVariableClave);
        return leida;
    }
    if (!::isatty(STDIN_FILENO)) return leerLinea();
    std::cerr << "Contrase\u00f1a: " << std::flush;
    termios antes{};
    bool sinEco = ::tcgetattr(STDIN_FILENO, &antes) == 0;
    if (sinEco) {
        termios ahora = antes;
        ahora.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &ahora);
    }
    auto clave = leerLinea();
    if (sinEco) ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &antes);
    std::cerr << "\n";
    return clave;
}

}  // namespace orvendal
