#include "descarga/Localizacion.h"

#include <functional>

#include "descarga/Tarea.h"
#include "plataforma/Texto.h"
#include "servicio/ClienteServicio.h"

namespace orvendal {

const std::string_view kScriptsPaginaCompleto =
    "<script language='javascript' src='../../archivos/jscript/jquery.tools.min.js'></script>"
    "<script language='javascript' src='../../configuracion.txt'></script>"
    "<script type='text/javascript'>"
    "$(document).ready(function() {"
    "$('span span #cfgMICOLEGIO').html('micolegio');"
    "$('span span #cfgSLOGAN').html('slogan');"
    "$('#cfgCDANE').html(cdane);"
    "$('#cfgDIRECCION').html(direccion);"
    "$('#cfgTELEFONO').html(telefono); "
    "$('#cfgSECRETARIA').html(secretaria); "
    "$('#cfgRECTOR').html(rector); "
    "});</script>";

const std::string_view kScriptsPaginaCorto =
    "<script language='javascript' src='../../configuracion.txt'></script>"
    "<script type='text/javascript'>$(document).ready(function() {    "
    "$('#cfgMICOLEGIO').html(micolegio); $('#cfgSLOGAN').html(slogan);$('#cfgCDANE').html(cdane);"
    "$('#cfgDIRECCION').html(direccion);$('#cfgTELEFONO').html(telefono); });</script>";

namespace {

std::string aplicar(std::string_view texto, const Reemplazo& r) {
    if (r.buscar.empty()) return std::string(texto);
    if (r.coincidencia == Coincidencia::primeraExacta) {
        auto pos = texto.find(r.buscar);
        if (pos == std::string_view::npos) return std::string(texto);
        std::string salida;
        salida.reserve(texto.size() + r.poner.size());
        salida.append(texto.substr(0, pos)).append(r.poner).append(texto.substr(pos + r.buscar.size()));
        return salida;
    }
    // Letters compared through the same upper-casing, searched without copying the page.
    struct Pliegue {
        std::size_t operator()(char c) const { return static_cast<unsigned char>(texto::mayuscula1252(c)); }
        bool operator()(char a, char b) const { return texto::mayuscula1252(a) == texto::mayuscula1252(b); }
    };
    const std::boyer_moore_horspool_searcher buscador(r.buscar.begin(), r.buscar.end(), Pliegue{}, Pliegue{});
    std::string salida;
    salida.reserve(texto.size());
    auto desde = texto.begin();
    while (true) {
        auto [inicio, fin] = buscador(desde, texto.end());
        if (inicio == texto.end()) break;
        salida.append(desde, inicio).append(r.poner);
        desde = fin;
    }
    salida.append(desde, texto.end());
    return salida;
}

bool soloBlancos(std::string_view texto) { return texto.find_first_not_of(" \t\r\n") == std::string_view::npos; }

}  // namespace

std::string localizar(std::string_view pagina, const std::vector<Reemplazo>& reemplazos, BloqueScripts bloque) {
    std::string texto(pagina);
    for (const auto& r : reemplazos) texto = aplicar(texto, r);
    if (bloque == BloqueScripts::completo) texto += kScriptsPaginaCompleto;
    if (bloque == BloqueScripts::corto) texto += kScriptsPaginaCorto;
    if (bloque == BloqueScripts::cortoPeriodo)
        texto += texto::reemplazarTodo(kScriptsPaginaCorto, "'../../", "'../../../");
    return texto;
}

Resultado<> guardarPagina(Tarea& t, const Respuesta& r, const std::vector<Reemplazo>& reemplazos, BloqueScripts bloque,
                          const std::filesystem::path& rutaPagina) {
    if (r.fallo || soloBlancos(r.texto)) {
        Resultado<> fallida = Fallo{r.direccion, r.fallo ? r.fallo->motivo : "respuesta vacía"};
        t.anotar(fallida, rutaPagina);
        return fallida;
    }
    return t.guardarTexto(localizar(r.texto, reemplazos, bloque), rutaPagina);
}

}  // namespace orvendal
