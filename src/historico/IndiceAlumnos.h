#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "plataforma/Resultado.h"

namespace orvendal {

// The student index of an archive: one SQLite database in the archive root's .orvendal folder,
// with a full-text index of the ids and names (FTS5, unicode61 folding case and removing
// diacritics). It is a copy of what the historics hold, never trusted over them: brought up to
// date before every search, and rebuilt from them whenever it is missing, damaged or of another
// format.
inline constexpr const char* kArchivoIndice = "alumnos.sqlite";

struct Hallazgo {
    std::string anio;
    std::string salon;
    std::string nombre;
    std::string id;
    std::filesystem::path historico;
    std::vector<std::filesystem::path> documentos;  // full paths, by name
};

struct Busqueda {
    std::vector<Hallazgo> hallazgos;  // by name, then year, then classroom
    bool recortada = false;           // more matched than the limit
};

std::filesystem::path rutaIndice(const std::filesystem::path& raiz);

// The students whose id or name has every word of `texto` as a word or the start of one, letters
// compared without case or accents ("jose pena" finds "José Peña"), in every historic of the
// archive or in those of year `anio`. First indexes the historics that are new or changed since
// they were indexed and forgets those gone.
Resultado<Busqueda> buscarAlumnos(const std::filesystem::path& raiz, std::string_view texto,
                                  const std::optional<std::string>& anio = std::nullopt, std::size_t limite = 500);

// Indexes one historic anew from its files, as the end of each download does.
Resultado<> indexarHistorico(const std::filesystem::path& raiz, const std::filesystem::path& historico);

// The whole index made anew from the historics, in a new file that replaces the old one; gives
// how many students it holds.
Resultado<int> reconstruirIndice(const std::filesystem::path& raiz);

// What FTS5 is asked for `texto`: each word quoted (so nothing typed is taken for query syntax)
// and a prefix; empty when no word has a letter or digit.
std::string consultaFts(std::string_view texto);

}  // namespace orvendal
