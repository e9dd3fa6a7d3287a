#include "arranque/Opciones.h"

#include "platform/Carpetas.h"
#include "platform/Rutas.h"
#include "platform/TransporteCurl.h"
#include "platform/Url.h"

namespace orvendal::arranque {

std::filesystem::path archivoPorDefecto() { return archivoPredeterminado(); }

void OpcionesAjustes::agregar(CLI::App& app) {
    app.add_option("--servicio", dados_.origenServicio, "Origen del servicio (https://..., o http:// en este equipo)")
        ->envname("ORVENDAL_SERVICIO");
    app.add_option(
           "--archivo", archivo_,
           std::string("Carpeta raiz de los historicos (por defecto ").append(textoArchivoPredeterminado()).append(")"))
        ->envname("ORVENDAL_ARCHIVO");
    app.add_option("--pausa-ms", dados_.pausaMs, "Pausa tras cada archivo descargado, en ms")
        ->envname("ORVENDAL_PAUSA_MS")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--comando-imprimir", dados_.comandoImprimir,
                   "Programa que imprime una pagina guardada (recibe su ruta al final)")
        ->envname("ORVENDAL_COMANDO_IMPRIMIR");
    app.add_option("--comando-abrir", dados_.comandoAbrir,
                   "Programa que abre una pagina guardada (recibe su ruta al final)")
        ->envname("ORVENDAL_COMANDO_ABRIR");
    app.add_option("--impresora", dados_.impresora, "Impresora (destino de CUPS); por defecto, la predeterminada")
        ->envname("ORVENDAL_IMPRESORA");
    app.add_option("--papel", dados_.papel, "Papel: carta, oficio (8.5 x 13 in) o a4; por defecto, el de la impresora")
        ->envname("ORVENDAL_PAPEL")
        ->check(CLI::IsMember({"carta", "oficio", "a4"}));
    app.add_option("--carpeta-pdf", carpetaPdf_, "Carpeta donde Guardar PDF deja los archivos")
        ->envname("ORVENDAL_CARPETA_PDF");
    app.add_option("--certificados", dados_.certificados,
                   "Certificados PEM en los que se confia ademas de los del sistema")
        ->envname("ORVENDAL_CERTIFICADOS");
}

Resultado<Ajustes> OpcionesAjustes::resolver() const {
    auto origen = url::validarOrigen(dados_.origenServicio);
    if (!origen) return origen.error();
    if (!dados_.certificados.empty())
        if (auto c = comprobarCertificados(dados_.certificados); !c) return c.error();
    Ajustes ajustes = dados_;
    ajustes.origenServicio = origen.valor();
    ajustes.archivo = archivo_.empty() ? archivoPorDefecto() : rutaDesdeUtf8(archivo_);
    if (!carpetaPdf_.empty()) ajustes.carpetaPdf = rutaDesdeUtf8(carpetaPdf_);
    // An empty command given on purpose still opens pages.
    if (ajustes.comandoAbrir.empty()) ajustes.comandoAbrir = Ajustes{}.comandoAbrir;
    return ajustes;
}

std::optional<int> analizar(CLI::App& app, int argc, const char* const* argv) {
    return analizar(app, argc, argv, std::cout, std::cerr);
}

std::optional<int> analizar(CLI::App& app, int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e, out, err);
    }
    return std::nullopt;
}

}  // namespace orvendal::arranque
