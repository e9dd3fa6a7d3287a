// orvendal-imprimir PAGE: one print job. Alone (as the desktop's "print" verb starts it) it takes
// the page to PDF and hands it to CUPS; with --pdf it only renders, as the print queue starts it.
#include <csignal>
#include <cstdio>
#include <iostream>

#include "arranque/ArchivoAjustes.h"
#include "arranque/Opciones.h"
#include "impresion/SistemaImpresion.h"
#include "impresion/TrabajoImpresion.h"
#include "plataforma/Archivos.h"
#include "plataforma/Consola.h"
#include "plataforma/Rutas.h"
#include "plataforma/Version.h"

namespace {

using namespace orvendal;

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
    const std::filesystem::path pdf = carpeta / rutaDesdeUtf8(utf8DeRuta(ruta.stem()) + ".pdf");
    auto hecho = renderizarPdf(ruta, pdf, opciones);
    Resultado<int> enviado = Fallo{};
    if (hecho)
        enviado =
            sistema->enviar(destino.valor(), pdf, utf8DeRuta(ruta.filename()), papel ? *papel : Papel{"", 0, 0, ""});
    std::error_code ec;
    std::filesystem::remove_all(carpeta, ec);
    if (!hecho) return fallar(hecho.error().motivo);
    if (!enviado) return fallar(enviado.error().motivo);
    return arranque::kListo;
}

// What the command line asks for: the page, where it goes and how.
struct Pedido {
    std::string pagina, pdf, impresora, papel, medidas, raiz;
    int limite = 120;
    bool vigilar = false;

    void agregar(CLI::App& app) {
        app.add_option("pagina", pagina, "La p\u00e1gina .html guardada")->required();
        app.add_option("--pdf", pdf, "Solo la lleva a este PDF, sin imprimirla");
        app.add_option("--impresora", impresora, "Destino de CUPS (por defecto, el predeterminado)")
            ->envname("ORVENDAL_IMPRESORA");
        app.add_option("--papel", papel, "carta, oficio o a4 (por defecto, el del destino)")
            ->envname("ORVENDAL_PAPEL")
            ->check(arranque::unoDe({"carta", "oficio", "a4"}));
        app.add_option("--medidas-mm", medidas, "Tama\u00f1o del papel en mm, ANCHOxALTO (en lugar de --papel)");
        app.add_option("--raiz", raiz, "Carpeta bajo la que est\u00e1n la p\u00e1gina y lo que carga");
        app.add_option("--limite-s", limite, "Segundos que puede tardar el trabajo (de 1 a 3600)")
            ->check(arranque::enteroEntre(1, 3600));
        app.add_flag("--vigilar-entrada", vigilar, "Termina en cuanto se cierre la entrada est\u00e1ndar");
    }
};

// Once the arguments and the settings files are read: the job; its exit status.
int ejecutar(const Pedido& pedido) {
    OpcionesRender opciones{.raiz = rutaDesdeUtf8(pedido.raiz),
                            .limite = std::chrono::seconds(pedido.limite),
                            .vigilado = pedido.vigilar ? 0 : -1};
    auto elegido = pedido.papel.empty() ? std::nullopt : papelPorNombre(pedido.papel);
    double ancho = 0, alto = 0;
    if (!pedido.medidas.empty()) {
        if (std::sscanf(pedido.medidas.c_str(), "%lfx%lf", &ancho, &alto) != 2 || ancho <= 0 || alto <= 0)
            return fallar("medidas de papel no v\u00e1lidas: " + pedido.medidas);
        elegido = Papel{"", ancho, alto, ""};
    }
    if (pedido.pdf.empty()) return imprimirSolo(pedido.pagina, pedido.impresora, elegido, opciones);
    opciones.papel = elegido.value_or(kCarta);
    if (auto hecho = renderizarPdf(rutaDesdeUtf8(pedido.pagina), rutaDesdeUtf8(pedido.pdf), opciones); !hecho)
        return fallar(hecho.error().motivo);
    return arranque::kListo;
}

}  // namespace

int main(int argcSistema, char** argvSistema) {
    auto argumentos = consola::prepararProceso(argcSistema, argvSistema);
    CLI::App app{"Imprime una p\u00e1gina guardada: la lleva a PDF con el navegador y la entrega a CUPS"};
    arranque::enEspanol(app);
    app.set_version_flag("--version", std::string("orvendal-imprimir ").append(versionPrograma()),
                         "Muestra la versi\u00f3n y termina");
    app.footer(
        arranque::textoAjustes() + "\n" +
        arranque::textoSalidas({{arranque::kListo, "impresa (o llevada a PDF)"},
                                {arranque::kConFallos, "no se pudo imprimir; el motivo, en la salida de errores"},
                                {arranque::kUsoIncorrecto, "uso incorrecto o un ajuste rechazado"}}));
    Pedido pedido;
    pedido.agregar(app);
    if (auto salida = arranque::analizar(app, argumentos.argc(), argumentos.argv())) return *salida;
    // The printer and the paper of the settings files; the rest of the keys are the other programs'.
    CLI::App todos;
    arranque::OpcionesAjustes().agregar(todos);
    if (auto leidos = arranque::aplicarAjustes(app, arranque::archivosAjustes(), arranque::clavesAjustes(todos));
        !leidos) {
        std::cerr << leidos.error().que << ": " << leidos.error().motivo << "\n";
        return arranque::kUsoIncorrecto;
    }
#if defined(SIGPIPE)
    std::signal(SIGPIPE, SIG_IGN);
#endif
    return ejecutar(pedido);
}
