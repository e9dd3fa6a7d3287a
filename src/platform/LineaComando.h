#pragma once

#include <string>
#include <string_view>
#include <vector>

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

}  // namespace orvendal
