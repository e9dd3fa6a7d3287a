#pragma once

#include <string>
#include <string_view>

namespace orvendal {

// Where a reference of a stored page leads, as a browser opening the page from disk follows it.
struct Destino {
    enum class Tipo {
        ninguno,  // no file: empty, a fragment, javascript:, mailto:, data: and the like
        archivo,  // a path inside the historic: `ruta`
        fuera,    // a path that climbs out of the historic, or an absolute one on the disk
        externa,  // an address on a network: http(s) or "//host"
    };
    Tipo tipo = Tipo::ninguno;
    std::string ruta;  // archivo: relative to the historic, '/' between folders, percent-decoded
};

// `referencia` as written in the page at `pagina` (relative to the historic) of the historic
// named `historico`: backslashes taken for slashes, the query and the fragment dropped, %XX
// decoded. A path that leaves the historic and comes back into it by its own name is inside.
Destino resolverReferencia(std::string_view pagina, std::string_view referencia, std::string_view historico);

}  // namespace orvendal
