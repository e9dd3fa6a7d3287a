// orvendal-imprimir PAGE: one print job. Alone (as the desktop's "print" verb starts it) it takes
// the page to PDF and hands it to CUPS; with --pdf it only renders, as the print queue starts it.
#include <csignal>
#include <cstdio>
#include <iostream>

#include "arranque/Opciones.h"
#include "orvendal/Version.h"
#include "platform/Archivos.h"
#include "platform/Consola.h"
#include "platform/Rutas.h"
#include "printing/SistemaImpresion.h"
#include "printing/TrabajoImpresion.h"

namespace {

using namespace orvendal;

// Returning the exit code lets callers report and leave in one statement.
int fallar(const std::string& motivo) {
    std::cerr << "orvendal-imprimir: " << motivo << "\n";
    return arranque::kConFallos;
}

// The page to PDF in a temporary folder, then to the destination as one job.
int imprimirSolo(const std::string& pagina, const std::string& impresora, std::optional<Papel> papel,
                 OpcionesRender opciones) {
    auto sistema = crearSistemaCups();
    auto destinos = sistema->destinos();
    if (!destinos) return fallar("no se pudo consultar CUPS: " + destinos.error().motivo);
    auto destino = elegirDestino(destinos.valor(), impresora);
    if (!destino) return fallar(destino.error().motivo);
    // The paper given by the caller wins; the destination's own is asked for only without one. If
    // papel is still empty after this, the page is rendered as kCarta.
    if (!papel) papel = sistema->papelPredeterminado(destino.valor());
    opciones.papel = papel.value_or(kCarta);
    const std::filesystem::path ruta = rutaDesdeUtf8(pagina);
    // Where the system prints a stored page itself, the page goes as it is.
    if (sistema->imprimePaginas()) {
        auto enviado = sistema->enviar(destino.valor(), ruta, utf8DeRuta(ruta.filename()), opciones.papel);
        return enviado ? arranque::kListo : fallar(enviado.error().motivo);
    }
    const std::filesystem::path carpeta = archivos::crearCarpetaTemporal("orvendal-trabajo-");
    if (carpeta.empty()) return fallar("no se pudo crear una carpeta temporal");
    // The name goes through UTF-8 to get its new extension, so "notas.html" is rendered to
    // "notas.pdf" inside the folder.
    const std::filesystem::path pdf = carpeta / rutaDesdeUtf8(utf8DeRuta(ruta.stem()) + ".pdf");
    auto hecho = renderizarPdf(ruta, pdf, opciones);
    // It starts as a failure, so a page that was not rendered can't pass for a sent one.
    Resultado<int> enviado = Fallo{};
    // Only a rendered page is sent. With no paper known, the destination gets a blank Papel
    // instead of the kCarta used for rendering, so no paper is named that nobody chose.
    if (hecho)
        enviado =
            sistema->enviar(destino.valor(), pdf, utf8DeRuta(ruta.filename()), papel ? *papel : Papel{"", 0, 0, ""});
    std::error_code ec;
    // The folder goes after the send, which needs the PDF, and before the results are looked at,
    // so both failure returns below leave nothing behind. An error in the removal does not change
    // the outcome.
    std::filesystem::remove_all(carpeta, ec);
    if (!hecho) return fallar(hecho.error().motivo);
    if (!enviado) return fallar(enviado.error().motivo);
    return arranque::kListo;
}

}  // namespace

int main(int argcSistema, char** argvSistema) {
    auto argumentos = consola::prepararProceso(argcSistema, argvSistema);
    const int argc = argumentos.argc();
    char** argv = argumentos.argv();
    CLI::App app{"Imprime una pagina guardada: la lleva a PDF con el navegador y la entrega a CUPS"};
    app.set_version_flag("--version", std::string("orvendal-imprimir ").append(kVersion),
                         "Muestra la versión y termina");
    // The options are bound to these variables by reference, so they must live until the parse is
    // done; a value set here, such as the 120 of limite, is the default.
    std::string pagina, pdf, impresora, papel, raiz;
    int limite = 120;
    bool vigilar = false;
    app.add_option("pagina", pagina, "La pagina .html guardada")->required();
    app.add_option("--pdf", pdf, "Solo la lleva a este PDF, sin imprimirla");
    // The environment variable counts only when the option is not on the command line; the same
    // holds for --papel.
    app.add_option("--impresora", impresora, "Destino de CUPS (por defecto, el predeterminado)")
        ->envname("ORVENDAL_IMPRESORA");
    app.add_option("--papel", papel, "carta, oficio o a4 (por defecto, el del destino)")
        ->envname("ORVENDAL_PAPEL")
        ->check(CLI::IsMember({"carta", "oficio", "a4"}));
    std::string medidas;
    app.add_option("--medidas-mm", medidas, "Tamano del papel en mm, ANCHOxALTO (en lugar de --papel)");
    app.add_option("--raiz", raiz, "Carpeta bajo la que estan la pagina y lo que carga");
    app.add_option("--limite-s", limite, "Segundos que puede tardar el trabajo")->check(CLI::PositiveNumber);
    app.add_flag("--vigilar-entrada", vigilar, "Termina en cuanto se cierre la entrada estandar");
    if (auto salida = arranque::analizar(app, argc, argv))
        return *salida == 0 ? arranque::kListo : arranque::kUsoIncorrecto;
#if defined(SIGPIPE)
    // With the signal ignored, writing to a closed pipe returns an error instead of ending the
    // process, so the temporary folder can still be removed.
    std::signal(SIGPIPE, SIG_IGN);
#endif

    // vigilado takes a descriptor: 0, the standard input, with --vigilar-entrada, and -1 without
    // it.
    OpcionesRender opciones{
        .raiz = rutaDesdeUtf8(raiz), .limite = std::chrono::seconds(limite), .vigilado = vigilar ? 0 : -1};
    // An empty elegido means that no paper was asked for, which differs from asking for carta.
    auto elegido = papel.empty() ? std::nullopt : papelPorNombre(papel);
    double ancho = 0, alto = 0;
    if (!medidas.empty()) {
        // Both numbers must be read and be above zero: "216x279" gives ancho 216 and alto 279,
        // while "216" fills only one and is refused.
        if (std::sscanf(medidas.c_str(), "%lfx%lf", &ancho, &alto) != 2 || ancho <= 0 || alto <= 0)
            return fallar("medidas de papel no validas: " + medidas);
        // This replaces what --papel chose, so the measures win when both are given.
        elegido = Papel{"", ancho, alto, ""};
    }
    // elegido is passed on even when empty, so that the destination's default paper can fill it.
    // With --pdf there is no destination to ask, and kCarta takes that place.
    if (pdf.empty()) return imprimirSolo(pagina, impresora, elegido, opciones);
    opciones.papel = elegido.value_or(kCarta);
    if (auto hecho = renderizarPdf(rutaDesdeUtf8(pagina), rutaDesdeUtf8(pdf), opciones); !hecho)
        return fallar(hecho.error().motivo);
    return arranque::kListo;
}
