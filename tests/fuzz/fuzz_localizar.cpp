// Page localisation with arbitrary pairs in both modes, checked against a plain reference.
// Input: up to three pairs "find\0put\0mode-byte", then the page.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "descarga/Localizacion.h"
#include "plataforma/Texto.h"

namespace {

using namespace orvendal;

// Applies the pairs one after another, each to the text the one before left: a to b, then b to c,
// turns "a" into "c".
std::string referencia(std::string texto, const std::vector<Reemplazo>& pares) {
    for (const auto& r : pares) {
        std::string salida;
        std::size_t i = 0;
        bool hecho = false;
        while (i < texto.size()) {
            // The length test comes first, so neither comparison runs past the end of the text.
            bool coincide = !hecho && i + r.buscar.size() <= texto.size() &&
                            (r.coincidencia == Coincidencia::primeraExacta
                                 ? texto.compare(i, r.buscar.size(), r.buscar) == 0
                                 : texto::igualesSinCaso(std::string_view(texto).substr(i, r.buscar.size()), r.buscar));
            if (coincide) {
                // What is put in goes straight to the output and is not searched again by this
                // pair: "a" to "aa" on "aa" gives "aaaa". An empty find text would never move i
                // forward here.
                salida += r.poner;
                i += r.buscar.size();
                if (r.coincidencia == Coincidencia::primeraExacta) hecho = true;
            } else {
                salida += texto[i++];
            }
        }
        texto = salida;
    }
    return texto;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    std::string_view entrada(reinterpret_cast<const char*>(datos), largo);
    std::vector<Reemplazo> pares;
    for (int k = 0; k < 3; ++k) {
        auto a = entrada.find('\0');
        if (a == std::string_view::npos) break;
        auto b = entrada.find('\0', a + 1);
        // A pair without its mode byte is no pair: the loop ends and those bytes stay as part of
        // the page.
        if (b == std::string_view::npos || b + 1 >= entrada.size()) break;
        std::string buscar(entrada.substr(0, a));
        std::string poner(entrada.substr(a + 1, b - a - 1));
        Coincidencia coincidencia = (entrada[b + 1] & 1) ? Coincidencia::primeraExacta : Coincidencia::todasSinCaso;
        // Drops both texts, both zero bytes and the mode byte. In "a\0b\0\x01page" a is 1 and b is
        // 3, so five bytes go and "page" is left.
        entrada.remove_prefix(b + 2);
        if (buscar.empty()) continue;  // a find text is never empty
        pares.push_back({buscar, poner, coincidencia});
    }
    const std::string pagina(entrada);
    if (localizar(pagina, pares, BloqueScripts::ninguno) != referencia(pagina, pares)) std::abort();
    std::string conBloque = localizar(pagina, pares, BloqueScripts::completo);
    if (!conBloque.ends_with(kScriptsPaginaCompleto)) std::abort();
    return 0;
}
