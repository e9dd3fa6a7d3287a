/*
 * Turns a page into a libxml2 tree and answers questions about it by walking that tree. leer()
 * makes the Documento; referencias(), enlaces() and primerTitulo() then each pass a visitor of
 * their own to the same walk, cadaElemento(). Strings that libxml2 allocates go through aTexto(),
 * which frees them, and the text a reader sees goes through plegarBlancos(). CSS is not in the
 * tree's terms, so urlsCss() scans it as plain text.
 */
#include "plataforma/Html.h"

#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <climits>
#include <cstring>
#include <mutex>

#include "plataforma/Texto.h"

namespace orvendal::html {
namespace {

// Takes over a string libxml2 allocated: it is copied and freed here, so the caller must not touch
// it afterwards. Null gives an empty string.
std::string aTexto(xmlChar* valor) {
    if (!valor) return {};
    std::string texto(reinterpret_cast<const char*>(valor));
    xmlFree(valor);
    return texto;
}

bool es(const xmlNode* n, const char* nombre) {
    return n->type == XML_ELEMENT_NODE && n->name && ::strcasecmp(reinterpret_cast<const char*>(n->name), nombre) == 0;
}

// Runs of blanks (no-break spaces too) become one space; none at either end.
std::string plegarBlancos(std::string_view texto) {
    std::string salida;
    bool blanco = false;
    for (std::size_t i = 0; i < texto.size(); ++i) {
        const char c = texto[i];
        // A no-break space is the two bytes C2 A0 in UTF-8; both are skipped together, or a lone
        // A0 would stay in the text.
        const bool nbsp = c == '\xC2' && i + 1 < texto.size() && texto[i + 1] == '\xA0';
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || nbsp) {
            blanco = true;
            if (nbsp) ++i;
            continue;
        }
        // The space is written only when another character follows, which drops blanks at the end,
        // and the empty check drops those at the start: " a \t b " gives "a b".
        if (blanco && !salida.empty()) salida += ' ';
        blanco = false;
        salida += c;
    }
    return salida;
}

std::string textoDe(const xmlNode* n) { return plegarBlancos(aTexto(xmlNodeGetContent(n))); }

// Every element under the root in document order, without recursion: a hostile page may nest deeply.
template <class F>
void cadaElemento(xmlNode* raiz, F&& visitar) {
    std::vector<xmlNode*> pila;
    if (raiz) pila.push_back(raiz);
    while (!pila.empty()) {
        xmlNode* n = pila.back();
        pila.pop_back();
        if (n->type == XML_ELEMENT_NODE) visitar(n);
        // Children pushed last first, so that the first is visited first.
        xmlNode* ultimo = n->children;
        while (ultimo && ultimo->next) ultimo = ultimo->next;
        for (xmlNode* h = ultimo; h; h = h->prev) pila.push_back(h);
    }
}

// The walk starts at n itself, so an "a" element passed here counts as its own link.
bool contieneEnlace(xmlNode* n) {
    bool hay = false;
    cadaElemento(n, [&](xmlNode* e) { hay = hay || es(e, "a"); });
    return hay;
}

}  // namespace

void Documento::Liberar::operator()(_xmlDoc* d) const { xmlFreeDoc(d); }

Documento::Documento(_xmlDoc* doc) : doc_(doc) {}
Documento::Documento(Documento&&) noexcept = default;
Documento& Documento::operator=(Documento&&) noexcept = default;
Documento::~Documento() = default;

Resultado<Documento> Documento::leer(std::string_view bytes, const char* codificacion) {
    static std::once_flag iniciado;
    std::call_once(iniciado, [] { xmlInitParser(); });
    const int opciones =
        HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET | HTML_PARSE_COMPACT;
    // Windows-1252 is converted here: the parser's own conversion opens iconv for every page.
    std::string utf8;
    if (std::strcmp(codificacion, "windows-1252") == 0) {
        utf8 = texto::cp1252AUtf8(bytes);
        // bytes now views utf8, which is declared outside this block so that it outlives the
        // parsing below.
        bytes = utf8;
        codificacion = "UTF-8";
    }
    // Measured after the conversion, which can lengthen the text, because the parser takes its
    // size as an int.
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) return Fallo{"", "página demasiado grande"};
    xmlDoc* doc = htmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, codificacion, opciones);
    if (!doc) return Fallo{"", "no se pudo leer como HTML"};
    return Documento(doc);
}

std::vector<std::string> Documento::referencias() const {
    std::vector<std::string> refs;
    cadaElemento(xmlDocGetRootElement(doc_.get()), [&](xmlNode* n) {
        for (xmlAttr* a = n->properties; a; a = a->next) {
            const char* nombre = reinterpret_cast<const char*>(a->name);
            const bool enlace = ::strcasecmp(nombre, "src") == 0 || ::strcasecmp(nombre, "href") == 0 ||
                                ::strcasecmp(nombre, "background") == 0;
            const bool estilo = ::strcasecmp(nombre, "style") == 0;
            if (!enlace && !estilo) continue;
            // An attribute without a value gives an empty string, which is still listed when it is
            // a src, href or background.
            std::string valor = aTexto(xmlNodeListGetString(doc_.get(), a->children, 1));
            if (enlace) {
                refs.push_back(std::move(valor));
            } else {
                for (auto& u : urlsCss(valor)) refs.push_back(std::move(u));
            }
        }
        if (es(n, "style"))
            for (auto& u : urlsCss(aTexto(xmlNodeGetContent(n)))) refs.push_back(std::move(u));
    });
    return refs;
}

std::vector<Enlace> Documento::enlaces() const {
    std::vector<Enlace> lista;
    // A row holds several links: its cell is looked for once.
    xmlNode* ultimaFila = nullptr;
    std::string celdaUltimaFila;
    cadaElemento(xmlDocGetRootElement(doc_.get()), [&](xmlNode* n) {
        if (!es(n, "a")) return;
        xmlChar* href = xmlGetProp(n, reinterpret_cast<const xmlChar*>("href"));
        // An anchor without an href leads nowhere and is left out.
        if (!href) return;
        Enlace e{aTexto(href), textoDe(n), {}};
        xmlNode* fila = n->parent;
        while (fila && !es(fila, "tr")) fila = fila->parent;
        // Coming back to an outer row after a table nested in it also counts as a change, so the
        // cell kept is the one of fila.
        if (fila && fila != ultimaFila) {
            ultimaFila = fila;
            // Emptied first, so that a row whose cells all hold links does not inherit the text of
            // the row before.
            celdaUltimaFila.clear();
            for (xmlNode* c = fila->children; c; c = c->next) {
                // Only the row's direct cells are tried, from the first: with cells "Acta", then a
                // link "PDF", the link gets "Acta".
                if ((es(c, "td") || es(c, "th")) && !contieneEnlace(c)) {
                    celdaUltimaFila = textoDe(c);
                    break;
                }
            }
        }
        if (fila) e.celdaSinEnlaces = celdaUltimaFila;
        lista.push_back(std::move(e));
    });
    return lista;
}

std::string Documento::primerTitulo() const {
    std::string titulo;
    bool hallado = false;
    cadaElemento(xmlDocGetRootElement(doc_.get()), [&](xmlNode* n) {
        // The walk cannot be cut short, so later headings are passed over here. The flag is
        // separate from titulo because the first heading may be empty and still counts.
        if (hallado || !(es(n, "h1") || es(n, "h2") || es(n, "h3"))) return;
        titulo = textoDe(n);
        hallado = true;
    });
    return titulo;
}

// One pass from left to right, each match moving i beyond what it took. For example, @import
// "a.css"; b{background:url( 'c.png' )} gives a.css, then c.png.
std::vector<std::string> urlsCss(std::string_view css) {
    std::vector<std::string> urls;
    auto minuscula = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    // Only the CSS side is lowered, so p must be given in lower case; a prefix that would run past
    // the end does not match.
    auto empiezaCon = [&](std::size_t i, std::string_view p) {
        if (i + p.size() > css.size()) return false;
        for (std::size_t k = 0; k < p.size(); ++k)
            if (minuscula(css[i + k]) != p[k]) return false;
        return true;
    };
    auto saltarBlancos = [&](std::size_t i) {
        while (i < css.size() && (css[i] == ' ' || css[i] == '\t' || css[i] == '\r' || css[i] == '\n')) ++i;
        return i;
    };
    // A quoted string from `i` (at the quote): its text and where it ends.
    auto cadena = [&](std::size_t i) {
        const char comilla = css[i];
        std::size_t fin = css.find(comilla, i + 1);
        if (fin == std::string_view::npos) fin = css.size();
        // An unclosed string runs to the end of the CSS. The position given is then size() + 1,
        // which the main loop's comparison takes as finished.
        return std::pair{std::string(css.substr(i + 1, fin - i - 1)), fin + 1};
    };
    for (std::size_t i = 0; i < css.size();) {
        if (empiezaCon(i, "url(")) {
            std::size_t j = saltarBlancos(i + 4);
            if (j < css.size() && (css[j] == '"' || css[j] == '\'')) {
                auto [texto, fin] = cadena(j);
                urls.push_back(std::move(texto));
                i = fin;
            } else {
                std::size_t fin = css.find(')', j);
                if (fin == std::string_view::npos) fin = css.size();
                std::string texto(css.substr(j, fin - j));
                // Blanks before the closing parenthesis are not part of an unquoted address: url(
                // a.png ) gives a.png.
                while (!texto.empty() &&
                       (texto.back() == ' ' || texto.back() == '\t' || texto.back() == '\r' || texto.back() == '\n'))
                    texto.pop_back();
                urls.push_back(std::move(texto));
                i = fin;
            }
        } else if (empiezaCon(i, "@import")) {
            std::size_t j = saltarBlancos(i + 7);
            if (j < css.size() && (css[j] == '"' || css[j] == '\'')) {
                auto [texto, fin] = cadena(j);
                urls.push_back(std::move(texto));
                i = fin;
            } else {
                // No quote follows, as in @import url(a.css): only the word and its blanks are
                // passed, and the next turn finds the url( and lists it once.
                i = j;
            }
        } else {
            ++i;
        }
    }
    return urls;
}

}  // namespace orvendal::html
