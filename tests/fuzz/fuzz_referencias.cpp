// Any page, read as a stored page is checked: the parser never fails on it, and every reference
// that resolves inside the historic names a file there (no "..", no ".", no empty part, nothing
// absolute).
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "historico/Referencias.h"
#include "plataforma/Html.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    const std::string_view pagina(reinterpret_cast<const char*>(datos), largo);
    auto doc = orvendal::html::Documento::leer(pagina);
    if (!doc) return 0;
    auto referencias = doc->referencias();
    for (const auto& e : doc->enlaces()) referencias.push_back(e.destino);
    (void)doc->primerTitulo();
    for (const auto& r : referencias) {
        const orvendal::Destino d = orvendal::resolverReferencia("archivos/salones/101.html", r, "57-2026");
        if (d.tipo != orvendal::Destino::Tipo::archivo) continue;
        const std::string& ruta = d.ruta;
        if (ruta.empty() || ruta.front() == '/' || ruta.back() == '/') std::abort();
        std::size_t desde = 0;
        while (true) {
            const auto barra = ruta.find('/', desde);
            const std::string_view parte = std::string_view(ruta).substr(desde, barra - desde);
            if (parte.empty() || parte == "." || parte == "..") std::abort();
            if (barra == std::string::npos) break;
            desde = barra + 1;
        }
    }
    return 0;
}
