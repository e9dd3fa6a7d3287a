#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvendal {

// The shell's "open" and "print" verbs for a stored page. Neither waits for the program it starts.
class Shell {
public:
    virtual ~Shell() = default;
    // The reason when the program could not be started, nothing when it was.
    virtual std::optional<std::string> abrir(const std::string& ruta) = 0;
    virtual std::optional<std::string> imprimir(const std::string& ruta) = 0;
};

// Splits a command into words as a shell would (quotes and backslashes), without expansion.
std::vector<std::string> partirComando(std::string_view comando);

// Starts argv[0] with its arguments, detached in a session of its own and never waited for.
// The reason when it could not be started (a missing program among them).
std::optional<std::string> lanzarDesacoplado(const std::vector<std::string>& argv);

}  // namespace orvendal
