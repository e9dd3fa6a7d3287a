/*
 * Checks historics on disk and explains what is wrong with them. verificar builds the list of
 * paths, from the names given or from the whole archive, runs the check on each one that exists
 * and hands the result to escribirVerificacion. One bad historic does not stop the rest; it only
 * lowers the final status. historicoNombrado turns a user's text into a path and is shared with
 * the export command.
 */
#include "cli/ComandoVerificar.h"

#include "archivo/Verificacion.h"
#include "arranque/Opciones.h"
#include "cli/SesionCli.h"
#include "platform/Rutas.h"
#include "service/Historicos.h"

namespace orvendal {
namespace {

namespace fs = std::filesystem;

// The pages a listed item is in: up to three named, then how many more.
std::string enPaginas(const std::vector<std::string>& paginas) {
    // Five pages a to e give " (en a, b, c y 2 páginas más)"; three or fewer are all named and the
    // tail is left out.
    std::string texto = " (en ";
    for (std::size_t i = 0; i < paginas.size() && i < 3; ++i) {
        if (i > 0) texto += ", ";
        texto += paginas[i];
    }
    if (paginas.size() > 3) texto += " y " + std::to_string(paginas.size() - 3) + " p\u00e1ginas m\u00e1s";
    return texto + ")";
}

// An empty list prints nothing, heading included, so callers pass each list without testing it.
void grupo(const Flujo& out, const char* titulo, const std::vector<ReferenciaRota>& lista) {
    if (lista.empty()) return;
    out.flujo << "  " << titulo << " (" << lista.size() << "):\n";
    for (const auto& r : lista) out.flujo << "    " << paraMostrar(out, r.destino + enPaginas(r.paginas)) << "\n";
}

// The same layout for items that are plain paths, with no pages to name.
void grupo(const Flujo& out, const char* titulo, const std::vector<std::string>& lista) {
    if (lista.empty()) return;
    out.flujo << "  " << titulo << " (" << lista.size() << "):\n";
    for (const auto& r : lista) out.flujo << "    " << paraMostrar(out, r) << "\n";
}

}  // namespace

fs::path historicoNombrado(const fs::path& raiz, const std::string& dado) {
    // With an error code, exists answers false instead of throwing, so a place that cannot be
    // looked at counts as absent.
    std::error_code ec;
    const fs::path ruta = rutaDesdeUtf8(dado);
    // A separator marks a path, taken as typed without looking at the disk; whether it exists is
    // for the caller to find out.
    if (dado.find_first_of(kSeparadores) != std::string::npos) return ruta;
    // A bare name is the archive's, unless only a file or folder here has it (a zip beside the user).
    if (!fs::exists(raiz / ruta, ec) && fs::exists(ruta, ec)) return ruta;
    return raiz / ruta;
}

void escribirVerificacion(const Verificacion& v, const Flujo& out) {
    const EstadoHistorico e = v.estado();
    out.flujo << paraMostrar(out, v.historico.string()) << ": " << e.texto() << "\n";
    // A busy or unreadable historic ends the listing here, before the counts and groups, which
    // would describe a check that was not carried through.
    if (v.ocupado) {
        out.flujo << "  otra ejecuci\u00f3n lo est\u00e1 escribiendo; verif\u00edquelo cuando termine\n";
        return;
    }
    if (v.ilegible) {
        out.flujo << "  " << paraMostrar(out, v.ilegible->que + ": " + v.ilegible->motivo) << "\n";
        return;
    }
    out.flujo << "  " << v.paginas << " p\u00e1ginas, " << v.referencias << " referencias, " << v.archivos
              << " archivos\n";
    if (!v.conRegistro)
        out.flujo << "  sin registro de descarga: no se puede comparar con un manifiesto "
                     "(descargar --solo-faltantes lo registra)\n";
    grupo(out, "faltan", v.faltantes);
    grupo(out, "vac\u00edos", v.vacios);
    grupo(out, "fuera del hist\u00f3rico", v.fuera);
    if (!v.fallidos.empty()) {
        out.flujo << "  fallaron en la \u00faltima descarga (" << v.fallidos.size() << "):\n";
        for (const auto& f : v.fallidos) {
            // The path is shown only when the failed item has one: "ruta: que (motivo)", else "que
            // (motivo)".
            std::string linea = f.ruta.empty() ? f.que : f.ruta + ": " + f.que;
            out.flujo << "    " << paraMostrar(out, linea + " (" + f.motivo + ")") << "\n";
        }
    }
    grupo(out, "desaparecidos desde la descarga", v.desaparecidos);
    grupo(out, "modificados desde la descarga", v.modificados);
    if (v.sinRegistrar > 0)
        out.flujo << "  " << v.sinRegistrar
                  << " archivos guardados despu\u00e9s de la descarga (no est\u00e1n en el manifiesto)\n";
    if (!v.delServicio.empty()) {
        std::size_t n = 0;
        // Counts a reference once for each page holding it: two targets found in 3 and 1 pages
        // make 4.
        for (const auto& r : v.delServicio) n += r.paginas.size();
        out.flujo << "  " << n << " referencias al servicio en las p\u00e1ginas de informaci\u00f3n de alumnos, "
                  << "que las guardan as\u00ed (no son fallos)\n";
    }
}

int verificar(SesionCli& s, const std::vector<std::string>& nombrados, Flujo out, Flujo err) {
    const fs::path& raiz = s.contexto.ajustes.archivo;
    std::vector<fs::path> historicos;
    if (nombrados.empty()) {
        auto lista = listarHistoricos(raiz);
        if (!lista) {
            err.flujo << paraMostrar(err, lista.error().motivo) << "\n";
            return arranque::kConFallos;
        }
        historicos = std::move(lista).valor();
        // An empty archive is a failure here, unlike in the listing command: with nothing checked,
        // kListo would wrongly say that all is complete.
        if (historicos.empty()) {
            err.flujo << paraMostrar(err, "No hay hist\u00f3ricos en " + raiz.string()) << "\n";
            return arranque::kConFallos;
        }
    } else {
        for (const auto& n : nombrados) historicos.push_back(historicoNombrado(raiz, n));
    }
    bool completos = true;
    for (const auto& h : historicos) {
        std::error_code ec;
        // A missing historic is reported and skipped, but it still makes the final status
        // kConFallos.
        if (!fs::exists(h, ec)) {
            err.flujo << paraMostrar(err, "No existe el hist\u00f3rico " + h.string()) << "\n";
            completos = false;
            continue;
        }
        // This is the one-argument overload, the check itself, not a recursive call to the
        // command.
        const Verificacion v = verificar(h);
        escribirVerificacion(v, out);
        // Once false it stays false, so a complete historic later in the list cannot hide an
        // earlier bad one.
        completos = completos && v.estado().completo();
    }
    return completos ? arranque::kListo : arranque::kConFallos;
}

}  // namespace orvendal
