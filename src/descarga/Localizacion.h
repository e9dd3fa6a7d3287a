#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "plataforma/Resultado.h"

namespace orvendal {

class Tarea;
struct Respuesta;

enum class Coincidencia {
    todasSinCaso,   // every occurrence, letters compared without regard to case
    primeraExacta,  // the first occurrence, exact case
};

// One address of the service in a page, and what an offline page has in its place.
struct Reemplazo {
    std::string buscar;  // never empty
    std::string poner;
    Coincidencia coincidencia = Coincidencia::todasSinCaso;
};

enum class BloqueScripts {
    ninguno,
    completo,
    corto,
    // The short block for a page one folder deeper (the report cards' period folders), so that
    // configuracion.txt is still found at the top of the historic.
    cortoPeriodo,
};

// The blocks appended to offline pages; they fill the school's data in from configuracion.txt.
extern const std::string_view kScriptsPaginaCompleto;
extern const std::string_view kScriptsPaginaCorto;

// Applies the pairs in order (the text a pair puts in is not searched again by it) and appends
// the block. One pass over the page per pair.
std::string localizar(std::string_view pagina, const std::vector<Reemplazo>& reemplazos, BloqueScripts bloque);

// A fetched page stored as an offline page, replacing the file, unless the fetch failed (a failed
// last attempt, or a body of blanks only): then the earlier file stays. The item is counted either way.
Resultado<> guardarPagina(Tarea& tarea, const Respuesta& respuesta, const std::vector<Reemplazo>& reemplazos,
                          BloqueScripts bloque, const std::filesystem::path& rutaPagina);

}  // namespace orvendal
