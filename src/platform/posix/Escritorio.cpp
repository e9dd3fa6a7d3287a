/*
 * Opens files and prints pages by starting other programs, without waiting for them to finish. The
 * constructor splits the two configured commands into arguments; abrir and imprimir add the path
 * to a copy of theirs and launch it detached. With no print command the neighbouring
 * orvendal-imprimir is used, and then revisarImpresion asks for a browser as well as for that
 * program.
 */
#include "platform/Escritorio.h"

#include <cstdlib>

#include "platform/Procesos.h"

namespace orvendal {
namespace {

std::string trabajoDeImpresion() { return programaVecino("orvendal-imprimir"); }

Fallo faltaParaImprimir(std::string programa, const std::string& texto) {
    return {std::move(programa), texto + "; las paginas quedan guardadas"};
}

}  // namespace

const char* const kComandoAbrirPredeterminado = "xdg-open";
const char* const kNavegadoresBuscados = "chromium-headless-shell o chromium";

std::optional<std::string> buscarNavegador() {
    // A value set here decides alone: if that program is not found the answer is empty, and the
    // names below are not tried.
    if (const char* n = std::getenv("ORVENDAL_NAVEGADOR"); n && *n) return buscarPrograma(n);
    for (const char* nombre : {"chromium-headless-shell", "chromium"})
        if (auto ruta = buscarPrograma(nombre)) return ruta;
    return std::nullopt;
}

EscritorioProgramas::EscritorioProgramas(std::string comandoAbrir, std::string comandoImprimir)
    : abrir_(partirComando(comandoAbrir)),
      imprimir_(partirComando(comandoImprimir)),
      imprimirPorDefecto_(imprimir_.empty()) {
    // Placed as one argument without being split, so a folder with spaces in its name stays whole.
    if (imprimirPorDefecto_) imprimir_ = {trabajoDeImpresion()};
}

Resultado<> EscritorioProgramas::revisarImpresion() {
    if (!imprimirPorDefecto_) {
        if (imprimir_.empty() || !buscarPrograma(imprimir_[0])) {
            std::string programa = imprimir_.empty() ? "" : imprimir_[0];
            return faltaParaImprimir(programa, "No se encontro el programa de impresion " + programa);
        }
        return {};
    }
    if (!buscarNavegador())
        return faltaParaImprimir(
            "chromium",
            std::string("No se encontro el navegador para imprimir (").append(kNavegadoresBuscados).append(")"));
    if (!buscarPrograma(imprimir_[0])) return faltaParaImprimir(imprimir_[0], "No se encontro " + imprimir_[0]);
    return {};
}

Resultado<> EscritorioProgramas::abrir(const std::string& ruta) {
    auto argv = abrir_;
    // The path travels as an argument of its own with no shell between, so spaces and quotes in it
    // need no escaping.
    argv.push_back(ruta);
    return lanzarDesacoplado(argv);
}

Resultado<> EscritorioProgramas::imprimir(const std::string& ruta) {
    auto argv = imprimir_;
    argv.push_back(ruta);
    return lanzarDesacoplado(argv);
}

}  // namespace orvendal
