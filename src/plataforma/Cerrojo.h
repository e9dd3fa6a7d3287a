#pragma once

#include <filesystem>
#include <string>

#include "plataforma/Resultado.h"

namespace orvendal::archivos {

// The folder of the program's own files (locks, records) inside a historic or the archive root.
// Nothing lists it as part of a historic.
inline constexpr const char* kCarpetaPropia = ".orvendal";

// A folder held by this process: while a Cerrojo on it lives, another process asking for it is
// refused. Asked again inside this process (a batch started during a download in the window), it
// is shared. The system drops the lock with the process, so a killed run leaves none behind.
// Why a folder could not be held: another process holds it, or the system said no.
struct RechazoCerrojo {
    bool ocupado = false;
    Fallo fallo;
};

class Cerrojo {
  public:
    // Whether another process holds `carpeta` right now; false when nothing ever held it.
    static bool ocupadaPorOtro(const std::filesystem::path& carpeta);

    // Holds `carpeta`, which must exist; the lock file goes in its kCarpetaPropia folder.
    static Resultado<Cerrojo, RechazoCerrojo> tomar(const std::filesystem::path& carpeta);

    Cerrojo(Cerrojo&& otro) noexcept;
    Cerrojo& operator=(Cerrojo&& otro) noexcept;
    Cerrojo(const Cerrojo&) = delete;
    Cerrojo& operator=(const Cerrojo&) = delete;
    ~Cerrojo();

    // True when this process did not hold the folder already: only then may a run clean what
    // earlier runs left, since nothing of this process is being written in it.
    bool primero() const { return primero_; }

  private:
    Cerrojo(std::string clave, bool primero) : clave_(std::move(clave)), primero_(primero) {}
    void soltar();

    std::string clave_;
    bool primero_ = false;
};

}  // namespace orvendal::archivos
