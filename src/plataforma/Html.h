#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "plataforma/Resultado.h"

struct _xmlDoc;

namespace orvendal::html {

// A link of a page, with what a reader sees of it. Texts are UTF-8, their blanks folded to one space.
struct Enlace {
    std::string destino;  // the href as written
    std::string texto;
    // The first cell of the table row the link is in that holds no link; empty when none.
    std::string celdaSinEnlaces;
};

// A stored page read as a browser reads it (Debian's libxml2 HTML parser, recovering from any
// fault, saying nothing): the service's pages are Windows-1252 whatever they declare.
class Documento {
  public:
    static Resultado<Documento> leer(std::string_view bytes, const char* codificacion = "windows-1252");
    Documento(Documento&&) noexcept;
    Documento& operator=(Documento&&) noexcept;
    ~Documento();

    // Every reference a browser follows to show the page or from it, in document order, as
    // written: src, href and background attributes, and the url() of style attributes and of
    // <style> elements.
    std::vector<std::string> referencias() const;
    std::vector<Enlace> enlaces() const;
    // The text of the first h1, h2 or h3; empty when there is none.
    std::string primerTitulo() const;

  private:
    struct Liberar {
        void operator()(_xmlDoc* d) const;
    };
    explicit Documento(_xmlDoc* doc);
    std::unique_ptr<_xmlDoc, Liberar> doc_;
};

// The url() and @import references of a piece of CSS, as written (quotes removed).
std::vector<std::string> urlsCss(std::string_view css);

}  // namespace orvendal::html
