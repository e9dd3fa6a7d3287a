#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "plataforma/Huella.h"
#include "plataforma/Resultado.h"

namespace orvendal {

// One item a run tried to store: the file it was for (relative to the historic, '/' between
// folders; empty for a list), why it failed when it did, and, for a file written from text,
// what was written.
struct NotaDescarga {
    std::string ruta;
    std::optional<Fallo> fallo;
    std::optional<HuellaEscrita> escrito;
};

// A run's notes in the order they came. Kept in memory until told a file to keep them in: then
// each is appended to it as it comes, and read back only when asked, so that a large school's
// notes are never all in memory. Where that file cannot be written, the notes from then on stay
// in memory. The file has no name while open where the system allows it, else it goes with the
// journal; one a killed run leaves there is a temporary file (archivos::limpiarTemporales()).
class DiarioDescarga {
  public:
    DiarioDescarga() = default;
    ~DiarioDescarga();
    DiarioDescarga(const DiarioDescarga&) = delete;
    DiarioDescarga& operator=(const DiarioDescarga&) = delete;

    // The notes so far, and every later one, go to a file in `historico`'s .orvendal folder.
    void llevarEn(const std::filesystem::path& historico);
    void anotar(const NotaDescarga& nota);
    std::size_t cuantas() const { return cuantas_; }
    // Calls `cadaUna` with each note so far, in order.
    void recorrer(const std::function<void(NotaDescarga&)>& cadaUna);

    // The notes have gone where they were for (the run's record): they go, and so does the file;
    // any later note is kept in memory.
    void olvidar();

  private:
    void volcar();

    std::filesystem::path ruta_;
    std::fstream archivo_;
    std::size_t cuantas_ = 0;
    bool escribible_ = true;
    std::uintmax_t enArchivo_ = 0;  // what the file holds whole
    std::string pendiente_;         // notes not in the file (all of them while there is none)
};

}  // namespace orvendal
