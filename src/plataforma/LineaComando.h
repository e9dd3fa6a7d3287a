#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "plataforma/Resultado.h"

namespace orvendal {

// Windows' rules for a command line, on every system, so that both directions are tested
// everywhere. A Windows program gets one string and splits it itself: these are the rules of
// the C runtime's and CommandLineToArgvW's splitting.

// Splits as CommandLineToArgvW does: white space separates, double quotes group, 2n backslashes
// before a quote give n and the quote acts, 2n+1 give n and a literal quote, "" inside quotes is
// a literal quote, and backslashes anywhere else are themselves. The first word (the program)
// ends at its closing quote or the first white space, backslashes in it untouched.
std::vector<std::string> partirComandoWindows(std::string_view comando);

// The inverse: one command line that partirComandoWindows (and every program using the C
// runtime's rules) splits back into exactly `argv`.
std::string lineaComandoWindows(const std::vector<std::string>& argv);

// The command line that has the command interpreter `interprete` (cmd.exe) run the batch file
// argv[0] with the rest as its arguments, each reaching it (as %~1, %~2...) as written. cmd.exe
// reads that line by its own rules: & | < > ^ ( ) act outside quotes, so every word is quoted;
// inside quotes only a quote, a line break and "%" (a variable, expanded anywhere) still act, and
// an argument holding one of them is refused rather than changed.
Resultado<std::string> lineaComandoCmd(const std::string& interprete, const std::vector<std::string>& argv);

}  // namespace orvendal
