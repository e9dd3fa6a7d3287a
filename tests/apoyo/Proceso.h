#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "apoyo/Descriptor.h"

namespace orvendal::pruebas {

// What a program is started with. No shell comes between: each argument reaches it as written.
struct Arranque {
    std::vector<std::string> argv;  // argv[0] is looked up in PATH when it has no '/'
    // "NOMBRE=valor", over the test's own environment less its ORVENDAL_ variables.
    std::vector<std::string> entorno{};
    std::optional<std::string> entrada{};  // its standard input; none: /dev/null
    // Files for its standard output and error; none: kept for salida() and errores().
    std::optional<std::filesystem::path> salida{};
    std::optional<std::filesystem::path> errores{};
    std::filesystem::path directorio{};  // where it runs; empty: where the test runs
};

// A program started by a test; killed and reaped, if still running, when it goes.
class Proceso {
  public:
    explicit Proceso(Arranque arranque);
    ~Proceso();
    Proceso(const Proceso&) = delete;
    Proceso& operator=(const Proceso&) = delete;
    Proceso(Proceso&& otro) noexcept;
    Proceso& operator=(Proceso&& otro) noexcept;

    // Its exit status once it ended (-1 when it did not exit by itself or did not start).
    int esperar();
    void matar(int senal);
    pid_t pid() const { return pid_; }
    long memoriaMaximaKb() const { return memoria_; }  // once waited for
    // What it wrote on its standard output and error so far, unless they went to files.
    std::string salida() const;
    std::string errores() const;
    // Why it did not start; empty when it did.
    const std::string& fallo() const { return fallo_; }

  private:
    void terminar();

    pid_t pid_ = -1;
    int estado_ = -1;
    long memoria_ = 0;
    Descriptor salida_, errores_;
    std::string fallo_;
};

struct Ejecucion {
    int estado;  // as Proceso::esperar() gives it
    std::string salida;
    std::string errores;  // or why it did not start
};

// Runs a program to its end.
Ejecucion ejecutar(Arranque arranque);
Ejecucion ejecutar(std::vector<std::string> argv, std::vector<std::string> entorno = {},
                   std::optional<std::string> entrada = std::nullopt);

}  // namespace orvendal::pruebas
