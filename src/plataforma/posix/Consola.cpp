/*
 * Covers what the console needs of a POSIX system: the arguments, questions about a descriptor,
 * reading a line with echo off, and taking a variable out of the environment.
 */
#include "plataforma/Consola.h"

#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <iostream>

namespace orvendal::consola {
Argumentos prepararProceso(int argc, char** argv) { return Argumentos(std::vector<std::string>(argv, argv + argc)); }

bool esTerminal(int fd) { return ::isatty(fd) == 1; }

bool admiteEscapes(int fd) { return esTerminal(fd); }

std::optional<std::size_t> anchoTerminal(int fd) {
    winsize w{};
    if (::ioctl(fd, TIOCGWINSZ, &w) != 0) return std::nullopt;
    return w.ws_col;
}

std::optional<std::string> leerSinEco() {
    termios antes{};
    const bool sinEco = ::tcgetattr(STDIN_FILENO, &antes) == 0;
    if (sinEco) {
        termios ahora = antes;
        ahora.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &ahora);
    }
    // Held until the old settings are back, as returning at once would leave the terminal without
    // echo. When the input is no terminal, tcgetattr fails and the line is read with nothing
    // changed.
    auto linea = leerLinea();
    if (sinEco) ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &antes);
    return linea;
}

std::optional<std::string> tomarVariable(const char* nombre) {
    char* valor = std::getenv(nombre);
    if (!valor) return std::nullopt;
    // Copied first, as getenv gives a pointer into the environment, wiped just below.
    std::string leido(valor);
    // Wiped where it stands as well: /proc/PID/environ shows the environment the process began with.
    ::explicit_bzero(valor, leido.size());
    ::unsetenv(nombre);
    return leido;
}

}  // namespace orvendal::consola
