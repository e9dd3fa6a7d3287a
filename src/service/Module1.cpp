/*
 * Fetches files to disk and writes text files for the routines, counting each download in a shared
 * tally and letting the window run its events before each operation. The session's flags pick the
 * page variants.
 */
#include "service/Module1.h"

#include <chrono>
#include <thread>

#include "platform/Archivos.h"
#include "platform/Azar.h"

namespace orvendal {

Module1::Module1(Ajustes ajustes, Transporte& transporte, ModeloVentana& ventana)
    : pausa([](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }),
      azar(azar::uniforme),
      ajustes_(std::move(ajustes)),
      transporte_(transporte),
      ventana_(ventana) {}

std::string quitarSaltos(std::string_view texto) {
    std::string salida;
    salida.reserve(texto.size());
    for (char c : texto)
        if (c != '\r' && c != '\n') salida += c;
    return salida;
}

// Any value but exactly "SI", the empty one included, gives the plain page.
const char* paginaInfoFinal(const Module1& m) { return m.usaInfoFin2 == "SI" ? "infoFinal2" : "infoFinal"; }

const char* paginaCertificado(const Module1& m) {
    if (m.usaCertiFin2 == "3") return "certificado3";
    if (m.usaCertiFin2 == "2") return "certificado2";
    return "certificado";
}

void Module1::anotar(bool ok, std::string que, std::string motivo) {
    ++cuenta.items;
    if (!ok) cuenta.fallos.push_back({std::move(que), std::move(motivo)});
}

bool Module1::descargarArchivo(const std::string& url, const std::filesystem::path& ruta) {
    eventos();
    const std::filesystem::path destino = quitarSaltos(ruta.string());
    ResultadoDescarga r = transporte_.descargar(url, destino, {});
    // The tally follows the transfer, the return value the file on disk: a failed download over an
    // earlier 500-byte file counts as a failure yet returns true.
    anotar(r.ok, url, r.error);
    if (ajustes_.pausaMs > 0 && pausa) pausa(ajustes_.pausaMs);
    auto n = archivos::tamano(destino);
    return n && *n > 8;
}

bool Module1::escribirArchivo(std::string_view texto, const std::filesystem::path& ruta, bool borrar) {
    eventos();
    archivos::ArchivoTemporal temporal(ruta);
    // Appending copies the earlier content into the temporary file first; when it can't be read,
    // the file starts with `texto`.
    if (!borrar) {
        if (auto previo = archivos::leer(ruta)) temporal.escribir(*previo);
    }
    // Stops at the first failed write, so confirmar() is not reached with incomplete text.
    return temporal.escribir(texto) && temporal.escribir("\r\n") && temporal.confirmar();
}

}  // namespace orvendal
