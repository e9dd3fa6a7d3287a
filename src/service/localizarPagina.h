#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace orvendal {

class Module1;
struct Respuesta;

enum class Modo {
    reemplazoGeneral,  // every occurrence, letters compared without regard to case
    reemplazoExacto,   // the first occurrence, exact case
};

struct Reemplazo {
    std::string buscar;  // never empty
    std::string poner;
    Modo modo = Modo::reemplazoGeneral;
};

enum class BloqueScripts {
    ninguno,
    scriptsPaginaCompleto,
    scriptsPaginaCorto,
    // The short block for a page one folder deeper (the report cards' period folders), so that
    // configuracion.txt is still found at the top of the historic.
    scriptsPaginaCortoPeriodo,
};

// The blocks appended to offline pages; they fill the school's data in from configuracion.txt.
extern const std::string_view kScriptsPaginaCompleto;
extern const std::string_view kScriptsPaginaCorto;

// Applies the pairs in order (the text a pair puts in is not searched again by it) and appends
// the block. One pass over the page per pair.
std::string localizar(std::string_view pagina, const std::vector<Reemplazo>& reemplazos, BloqueScripts bloque);

// The offline page, written with escribirArchivo (replacing the file). False when not written.
bool localizarPagina(Module1& m, std::string_view pagina, const std::vector<Reemplazo>& reemplazos,
                     BloqueScripts bloque, const std::filesystem::path& rutaPagina);

// A fetched page stored as an offline page, unless the fetch failed (a failed last attempt or an
// empty body): then the earlier file stays. Counts the item; true when the page was stored.
bool guardarPagina(Module1& m, const Respuesta& respuesta, const std::vector<Reemplazo>& reemplazos,
                   BloqueScripts bloque, const std::filesystem::path& rutaPagina);

}  // namespace orvendal
