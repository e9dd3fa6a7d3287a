#include "historico/Referencias.h"

#include <vector>

#include "plataforma/Rutas.h"
#include "plataforma/Url.h"

namespace orvendal {
namespace {

bool blanco(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// The scheme of an absolute address ("http" of "http://..."), lower-cased; empty when none.
std::string esquema(std::string_view r) {
    std::size_t i = 0;
    auto letra = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (r.empty() || !letra(r[0])) return {};
    while (i < r.size() && (letra(r[i]) || (r[i] >= '0' && r[i] <= '9') || r[i] == '+' || r[i] == '-' || r[i] == '.'))
        ++i;
    if (i == r.size() || r[i] != ':') return {};
    std::string e(r.substr(0, i));
    for (char& c : e)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return e;
}

}  // namespace

Destino resolverReferencia(std::string_view pagina, std::string_view referencia, std::string_view historico) {
    using Tipo = Destino::Tipo;
    // As a browser does: blanks at the ends go, tabs and line breaks inside are dropped.
    while (!referencia.empty() && blanco(referencia.front())) referencia.remove_prefix(1);
    while (!referencia.empty() && blanco(referencia.back())) referencia.remove_suffix(1);
    std::string r;
    for (char c : referencia)
        if (c != '\t' && c != '\n' && c != '\r') r += c == '\\' ? '/' : c;
    if (r.empty() || r.front() == '#' || r.front() == '?') return {};

    if (const std::string e = esquema(r); !e.empty()) {
        if (e == "http" || e == "https" || e == "ftp") return {Tipo::externa, {}};
        // "C:/..." is a Windows path, and file: an absolute one: neither is in the historic.
        if (e.size() == 1 || e == "file") return {Tipo::fuera, {}};
        return {};
    }
    if (r.starts_with("//")) return {Tipo::externa, {}};
    if (r.front() == '/') return {Tipo::fuera, {}};
    r = url::decodificarPorciento(r.substr(0, r.find_first_of("?#")));

    // From the archive root: the historic's folder, the page's folders, then the reference.
    std::vector<std::string_view> pila{historico};
    auto agregar = [&](std::string_view camino, bool ultimoEsArchivo) {
        std::size_t desde = 0;
        while (desde <= camino.size()) {
            std::size_t hasta = camino.find('/', desde);
            if (hasta == std::string_view::npos) hasta = camino.size();
            std::string_view parte = camino.substr(desde, hasta - desde);
            const bool ultimo = hasta == camino.size();
            desde = hasta + 1;
            if (ultimo && ultimoEsArchivo) break;
            if (parte.empty() || parte == ".") continue;
            if (parte == "..") {
                if (pila.empty()) return false;
                pila.pop_back();
            } else {
                // The system opens a path's last name without the final characters it drops
                // (Windows: "D.C." opens "D.C"), so that is the file a browser there shows.
                if (ultimo) parte = parte.substr(0, parte.find_last_not_of(kFinalesQueCaen) + 1);
                if (!parte.empty()) pila.push_back(parte);
            }
        }
        return true;
    };
    agregar(pagina, true);
    if (!agregar(r, false)) return {Tipo::fuera, {}};
    if (pila.empty() || pila.front() != historico) return {Tipo::fuera, {}};
    std::string ruta;
    for (std::size_t i = 1; i < pila.size(); ++i) {
        if (i > 1) ruta += '/';
        ruta += pila[i];
    }
    if (ruta.empty()) return {};  // the historic's own folder
    return {Tipo::archivo, std::move(ruta)};
}

}  // namespace orvendal
