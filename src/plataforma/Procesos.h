#pragma once

#if !defined(_WIN32)
#include <spawn.h>
#endif

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "plataforma/Resultado.h"

namespace orvendal {

// Splits a command into words as a shell would (quotes and backslashes), without expansion. On
// Windows by its own rules instead (partirComandoWindows), where backslashes are path separators.
std::vector<std::string> partirComando(std::string_view comando);

// The full path of a program as PATH finds it (or the name itself when it holds a "/" and can be
// run); nothing when there is none. On Windows a name without an extension is also tried with
// each of PATHEXT's.
std::optional<std::string> buscarPrograma(const std::string& nombre);

// The full path of the program `nombre` installed beside the running one ("orvendal-imprimir");
// the bare name when the running program's own path cannot be told.
std::string programaVecino(const std::string& nombre);

// This process's id.
int idProceso();

// Whether this process runs as root (never on Windows), where a browser will not start sandboxed.
bool ejecutaComoRoot();

// The variable the password may come in. The CLI reads it once and removes it; no started program
// ever gets it.
inline constexpr const char* kVariableClave = "ORVENDAL_CLAVE";

// The environment of a program about to be started: a copy of `entorno` (the process's own when
// none is given) without kVariableClave, however it got there. Built before a fork, as a forked
// child may not allocate.
class EntornoHijo {
  public:
    explicit EntornoHijo(char* const* entorno = nullptr);
    EntornoHijo(const EntornoHijo&) = delete;
    EntornoHijo& operator=(const EntornoHijo&) = delete;

    // "NOMBRE=valor" entries ending in a null pointer, for exec and posix_spawn.
    char* const* variables() const { return punteros_.data(); }
    const std::vector<std::string>& lista() const { return copias_; }

  private:
    std::vector<std::string> copias_;
    std::vector<char*> punteros_;
};

#if !defined(_WIN32)
// posix_spawn attributes for a child that leads a process group of its own, with no signal
// blocked or ignored whatever this process does: the whole group can then be ended at once.
class AtributosGrupoPropio {
  public:
    AtributosGrupoPropio();
    ~AtributosGrupoPropio();
    AtributosGrupoPropio(const AtributosGrupoPropio&) = delete;
    AtributosGrupoPropio& operator=(const AtributosGrupoPropio&) = delete;
    const posix_spawnattr_t* atributos() const { return &atributos_; }

  private:
    posix_spawnattr_t atributos_;
};
#endif

// Starts argv[0] with its arguments, detached in a session of its own and never waited for, in
// an EntornoHijo. Fails when it could not be started (a missing program among them).
Resultado<> lanzarDesacoplado(const std::vector<std::string>& argv);

}  // namespace orvendal
