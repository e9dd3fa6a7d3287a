#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace orvendal::pruebas {

// A program of the build started with its arguments and extra environment; output to files.
class Proceso {
  public:
    Proceso(const std::vector<std::string>& argv, const std::vector<std::string>& entorno, const std::string& salida,
            const std::string& errores);
    ~Proceso();
    // Its exit status (-1 when it did not exit by itself), after waiting for it.
    int esperar();
    void matar(int senal);
    pid_t pid() const { return pid_; }
    long memoriaMaximaKb() const { return memoria_; }  // once waited for

  private:
    pid_t pid_ = -1;
    int estado_ = -1;
    long memoria_ = 0;
};

}  // namespace orvendal::pruebas
