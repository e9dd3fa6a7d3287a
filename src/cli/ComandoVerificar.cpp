/*
 * Checks historics one by one and prints a report for each. With no names given it takes the whole
 * archive from listarHistoricos; otherwise historicoNombrado turns each name into a path. A
 * missing or incomplete historic does not stop the run, it only makes the final status kConFallos.
 */
#include "cli/ComandoVerificar.h"

#include "arranque/Convenciones.h"
#include "cli/SesionCli.h"
#include "historico/Historicos.h"
#include "historico/Verificacion.h"
#include "plataforma/Rutas.h"

namespace orvendal {

namespace fs = std::filesystem;

fs::path historicoNombrado(const fs::path& raiz, const std::string& dado) {
    std::error_code ec;
    const fs::path ruta = rutaDesdeUtf8(dado);
    // A name with a separator in it is a path already and never looked up in the archive.
    if (dado.find_first_of(kSeparadores) != std::string::npos) return ruta;
    // A bare name is the archive's, unless only a file or folder here has it (a zip beside the user).
    if (!fs::exists(raiz / ruta, ec) && fs::exists(ruta, ec)) return ruta;
    // Also the answer when the name exists in neither place, so the caller's message points at the
    // archive. When both places have it, the archive wins.
    return raiz / ruta;
}

void escribirVerificacion(const Verificacion& v, const Flujo& out) {
    for (const auto& linea : informeVerificacion(v)) out.flujo << paraMostrar(out, linea) << "\n";
}

ComandoVerificar::ComandoVerificar()
    : Orden("verificar", "Dice si cada hist\u00f3rico est\u00e1 completo y qu\u00e9 le falta", false) {}

void ComandoVerificar::declarar(CLI::App& sub) {
    sub.add_option("historicos", nombrados_,
                   "Hist\u00f3ricos (nombre en el archivo, carpeta o .zip); todos si ninguno");
}

int ComandoVerificar::ejecutar(SesionCli& s, Flujo out, Flujo err) {
    const fs::path& raiz = s.contexto.ajustes.archivo;
    std::vector<fs::path> historicos;
    if (nombrados_.empty()) {
        auto lista = listarHistoricos(raiz);
        if (!lista) {
            err.flujo << paraMostrar(err, lista.error().motivo) << "\n";
            return arranque::kConFallos;
        }
        historicos = std::move(lista).valor();
        // Having nothing to check counts as a failure, so kListo means that at least one historic
        // was checked.
        if (historicos.empty()) {
            err.flujo << paraMostrar(err, "No hay hist\u00f3ricos en " + raiz.string()) << "\n";
            return arranque::kConFallos;
        }
    } else {
        for (const auto& n : nombrados_) historicos.push_back(historicoNombrado(raiz, n));
    }
    bool completos = true;
    for (const auto& h : historicos) {
        std::error_code ec;
        if (!fs::exists(h, ec)) {
            err.flujo << paraMostrar(err, "No existe el hist\u00f3rico " + h.string()) << "\n";
            completos = false;
            continue;
        }
        // Checked and printed before `completos` is updated, so an earlier failure cannot
        // short-circuit the remaining checks.
        const Verificacion v = verificar(h);
        escribirVerificacion(v, out);
        completos = completos && v.estado().completo();
    }
    return completos ? arranque::kListo : arranque::kConFallos;
}

}  // namespace orvendal
