#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace orvendal::consola {

// The program's arguments in UTF-8, for main to hand on.
class Argumentos {
  public:
    Argumentos(std::vector<std::string> argumentos);
    Argumentos(const Argumentos&) = delete;
    Argumentos& operator=(const Argumentos&) = delete;
    int argc() const { return static_cast<int>(punteros_.size()) - 1; }
    char** argv() { return punteros_.data(); }

  private:
    std::vector<std::string> argumentos_;
    std::vector<char*> punteros_;
};

// Called first in main, so that all the core sees is UTF-8. On POSIX the arguments as they are,
// and nothing else changes. On Windows, where argv and getenv give the ANSI code page, the
// arguments read again as UTF-16 from the command line, the environment's values put in UTF-8
// for getenv (the system's own copy, which started programs get, left as it was), and standard
// output and error made to show UTF-8 on a console (UTF-16 through WriteConsoleW, escape
// sequences on) and to pass bytes untranslated anywhere else.
Argumentos prepararProceso(int argc, char** argv);

// Whether a terminal (a console) shows the standard stream `fd` (0, 1 or 2).
bool esTerminal(int fd);
// Whether that terminal takes the escape sequences that redraw a line: every POSIX terminal (TERM
// is the caller's); on Windows a console whose virtual-terminal processing is on, which
// prepararProceso asks for and consoles older than Windows 10's refuse.
bool admiteEscapes(int fd);
// Its width in columns; nothing when it is no terminal or does not tell.
std::optional<std::size_t> anchoTerminal(int fd);
// One line typed on the terminal at standard input, not shown as it is typed, without its line
// break; nothing at the end of input.
std::optional<std::string> leerSinEco();
// A line of standard input without its end of line; nothing at its end.
std::optional<std::string> leerLinea();
// The value of an environment variable, which is then removed and its bytes wiped where they
// stood; nothing when it is not set.
std::optional<std::string> tomarVariable(const char* nombre);

}  // namespace orvendal::consola
