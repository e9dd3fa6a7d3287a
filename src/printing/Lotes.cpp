#include "printing/Lotes.h"

#include <functional>

#include "platform/Archivos.h"
#include "platform/Azar.h"
#include "platform/Shell.h"
#include "platform/Texto.h"
#include "printing/LineaSalon.h"
#include "service/CarpetaHistorico.h"
#include "service/MatrizRespuesta.h"
#include "service/Module1.h"
#include "service/frmCargador.h"
#include "service/localizarPagina.h"

namespace orvendal {
namespace {

namespace fs = std::filesystem;

// What one kind of batch does differently from the others.
struct Lote {
    const char* script = "alumnos.php";  // the list of records
    std::string_view separador = matriz::kSeparadorCampo;
    // Has no default, so each kind must name its folder.
    const char* carpeta;             // under "archivos"
    bool conPeriodo = false;         // report cards: a period folder and a period in the route
    bool historicoRecortado = true;  // the historic folder is first created with its values trimmed
    // The page of one record, from its id, the period and the random number. Without one, the
    // batch prints the pages the download stored, whatever the print choice.
    std::function<std::string(const std::string& id, int periodo, long azar)> pagina{};
    // Handed to guardarPagina with the page; the kinds use them mainly to turn server image
    // addresses into paths inside the archive.
    std::vector<Reemplazo> reemplazos{};
    BloqueScripts bloque = BloqueScripts::ninguno;
    std::vector<std::string> imagenes{};  // downloaded after the last record, besides the logo
};

// From a page three levels below the archive root back down into the historic's images.
std::string haciaImagenes(const Module1& m) { return "../../../" + nombreHistorico(m) + "/archivos\\images\\"; }

Cuenta ejecutar(Module1& m, Shell& shell, const Lote& lote) {
    ModeloVentana& v = m.ventana();
    const std::string& origen = m.ajustes().origenServicio;
    const long long salon = v.List1Elegido >= 0 && v.List1Elegido < static_cast<int>(v.List1.size())
                                ? leerSalon(v.List1[static_cast<std::size_t>(v.List1Elegido)])
                                : 0;
    const int periodo = v.Combo1Elegido >= 0 ? v.Combo1Elegido + 1 : 0;
    if (salon <= 0) {
        v.mostrar(kSeleccioneSalon);
        return {};
    }
    if (lote.conPeriodo && periodo <= 0) {
        v.mostrar(kSeleccionePeriodo);
        return {};
    }
    CuentaPropia cuenta(m);

    fs::path salida = carpetaArchivos(m, {lote.carpeta});
    if (lote.conPeriodo) salida /= "P" + std::to_string(periodo);
    if (lote.pagina) {
        if (lote.historicoRecortado)
            crearCarpetas(m, m.ajustes().archivo / (componente(texto::recortarEspacios(m.idcolegio)) + "-" +
                                                    componente(texto::recortarEspacios(m.anoActual))));
        crearCarpetas(m, salida);
    }

    frmCargador cargador(m);
    Respuesta lista =
        cargador.conectar(origen + "/querys/quorvexo/" + lote.script,
                          "idcolegio=" + m.idcolegio + "&tipo=matrix&salon=" + std::to_string(salon), true);
    if (lista.fallo) m.anotar(false, lista.direccion, lista.motivo);
    if (!lote.pagina) v.mostrar(texto::cp1252AUtf8(lista.texto));
    const std::string registros = lista.fallo ? std::string() : lista.texto;
    const auto piezas = matriz::registros(registros);

    v.Barra3.fijarMaximo(static_cast<int>(piezas.size()) - 1);
    v.Barra3.fijarValor(0);
    v.Barra3.visible = true;
    for (auto& o : v.Option2) o.visible = false;
    v.Command2.visible = false;

    std::optional<std::optional<std::string>> impresora;  // asked once, at the first page to print
    auto imprimir = [&](const fs::path& ruta) {
        if (!impresora) {
            impresora = shell.revisarImpresion();
            if (*impresora) v.mostrar(**impresora);
        }
        if (*impresora) return;
        if (auto error = shell.imprimir(ruta.string())) {
            impresora = error;
            v.mostrar(*error);
        }
    };

    for (auto pieza : piezas) {
        auto campos = matriz::campos(pieza, lote.separador);
        v.Barra3.avanzar();
        const long azar = lote.pagina ? azar::numeroAzar(m.azar()) : 0;
        if (campos.empty()) continue;
        const std::string id(campos[0]);
        const fs::path ruta = salida / (componente(id) + ".html");
        if (!lote.pagina) {
            bool guardada = fs::exists(ruta);
            m.anotar(guardada, ruta.string(), "la hoja no esta guardada; descargue el historico");
            if (guardada) imprimir(ruta);
            continue;
        }
        Respuesta r = cargador.conectar(lote.pagina(id, periodo, azar), "", false);
        if (guardarPagina(m, r, lote.reemplazos, lote.bloque, ruta) && v.Option2Elegido == 0) imprimir(ruta);
    }

    const fs::path imagenes = carpetaArchivos(m, {carpeta::kImages});
    crearCarpetas(m, imagenes);
    m.descargarArchivo(m.imagenesColegio() + "logo.png", imagenes / "logo.png");
    for (const auto& url : lote.imagenes) m.descargarArchivo(url, imagenes / url.substr(url.rfind('/') + 1));

    v.Barra3.visible = false;
    for (auto& o : v.Option2) o.visible = true;
    v.Command2.visible = true;
    const Cuenta& c = cuenta.actual();
    if (auto linea = lineaFallosLote(static_cast<int>(c.fallos.size()), c.items); !linea.empty()) v.mostrar(linea);
    return c;
}

// Builds the route for kinds that ignore the period. With id "15" and random number 7, the result
// is antes, "15", despues, "7". Both strings are moved into the lambda, which owns them after
// loteDe has returned.
std::function<std::string(const std::string&, int, long)> ruta(std::string antes, std::string despues) {
    return [antes = std::move(antes), despues = std::move(despues)](const std::string& id, int, long azar) {
        return antes + id + despues + std::to_string(azar);
    };
}

std::vector<std::string> imagenesDeInformes(const Module1& m) {
    const std::string& o = m.ajustes().origenServicio;
    return {o + "/images/promovido.png", o + "/images/reprobado.png", m.imagenesColegio() + "rector.png",
            m.imagenesColegio() + "coordinacion.png"};
}

}  // namespace

// An empty string means nothing failed, and lote() then shows no line. With 2 failures in 40 it
// begins "Fallaron 2 de 40".
std::string lineaFallosLote(int fallidas, int paginas) {
    if (fallidas == 0) return {};
    return "Fallaron " + std::to_string(fallidas) + " de " + std::to_string(paginas) +
           " elementos del lote; se conservan las versiones anteriores";
}

void ComboTipo_Click(Module1& m) {
    ModeloVentana& v = m.ventana();
    const std::string& tipo = v.ComboTipo.texto;
    struct Encabezado {
        const char* tipo;
        const char* caption;
        bool periodo;
    };
    const Encabezado encabezados[] = {{"Boletines", "Imprimir Boletines del Periodo", true},
                                      {"Informe Final", "Imprimir Informes Finales del Salon", false},
                                      {"Certificado Final", "Imprimir Certificados Finales del Salon", false},
                                      {"Paz Y Salvos", "Imprimir Paz y salvos", false}};
    v.Label7[2].texto = "Seleccione que Imprimir";
    v.Combo1.visible = false;
    for (const auto& e : encabezados) {
        if (tipo != e.tipo) continue;
        v.Label7[2].texto = e.caption;
        v.Combo1.visible = e.periodo;
        break;
    }
}

Cuenta Command2_Click(Module1& m, Shell& shell) {
    using Rutina = Cuenta (*)(Module1&, Shell&);
    const Rutina rutinas[] = {imprimirBoletines,  imprimirInformes,   imprimirCertificados, imprimirPazYSalvos,
                              imprimirObservador, imprimirMatriculas, imprimirPlanillas};
    const std::string& tipo = m.ventana().ComboTipo.texto;
    for (std::size_t i = 0; i < std::size(kTipos); ++i)
        if (tipo == kTipos[i]) return rutinas[i](m, shell);
    return {};
}

Cuenta imprimirBoletines(Module1& m, Shell& shell) {
    const std::string raiz = m.ajustes().origenServicio + "/salones/" + m.idcolegio + "/2010/" +
                             (m.usaBoleta2 == "SI" ? "boletin2" : "boletin") + "/";
    Lote lote{.carpeta = carpeta::kBoletines,
              .conPeriodo = true,
              .pagina =
                  [raiz](const std::string& id, int periodo, long azar) {
                      return raiz + id + "/" + std::to_string(periodo) + "/quorvexo/" + std::to_string(azar);
                  },
              .reemplazos = {{m.imagenesColegio(), "../../../archivos\\images\\"}},
              .bloque = BloqueScripts::scriptsPaginaCortoPeriodo};
    return ejecutar(m, shell, lote);
}

Cuenta imprimirInformes(Module1& m, Shell& shell) {
    const std::string& o = m.ajustes().origenServicio;
    return ejecutar(m, shell,
                    {.carpeta = carpeta::kInfoFinal,
                     .historicoRecortado = false,
                     .pagina = ruta(o + "/salones/" + m.idcolegio + "/2010/" + paginaInfoFinal(m) + "/", "/quorvexo/"),
                     .reemplazos = {{m.imagenesColegio(), "..\\images\\"},
                                    {o + "/images/promovido.png", "..\\images\\promovido.png", Modo::reemplazoExacto},
                                    {o + "/images/reprobado.png", "..\\images\\reprobado.png", Modo::reemplazoExacto}},
                     .bloque = BloqueScripts::scriptsPaginaCompleto,
                     .imagenes = imagenesDeInformes(m)});
}

Cuenta imprimirCertificados(Module1& m, Shell& shell) {
    return ejecutar(
        m, shell,
        {.carpeta = carpeta::kCertificados,
         .historicoRecortado = false,
         .pagina = ruta(m.ajustes().origenServicio + "/salones/" + m.idcolegio + "/2010/" + paginaCertificado(m) + "/",
                        "/quorvexo/"),
         .reemplazos = {{m.imagenesColegio(), "..\\images\\"},
                        {"Folio: \xAE"
                         "folio\xAE",
                         "Folio: _______"}},
         .bloque = BloqueScripts::scriptsPaginaCompleto,
         .imagenes = imagenesDeInformes(m)});
}

Cuenta imprimirPazYSalvos(Module1& m, Shell& shell) {
    return ejecutar(
        m, shell,
        {.carpeta = carpeta::kPazYSalvos,
         .historicoRecortado = false,
         .pagina = ruta(m.ajustes().origenServicio + "/alumnos/" + m.idcolegio + "/2010/pazYsalvo/", "/quorvexo/"),
         .reemplazos = {{m.imagenesColegio(), "..\\images\\"}}});
}

Cuenta imprimirObservador(Module1& m, Shell& shell) {
    const std::string& o = m.ajustes().origenServicio;
    const std::string q = haciaImagenes(m);
    return ejecutar(
        m, shell,
        {.carpeta = carpeta::kObservador,
         .pagina = ruta(o + "/anotador/" + m.idcolegio + "/2010/reporte/", "//-1/quorvexo/"),
         .reemplazos = {{m.imagenesColegio(), q},
                        {o + "/images/apersonal.png", q + "apersonal.png"},
                        {o + "/images/aconvivencia.png", q + "aconvivencia.png"},
                        {o + "/images/aacademico.png", q + "aacademico.png"}},
         .imagenes = {o + "/images/apersonal.png", o + "/images/aconvivencia.png", o + "/images/aacademico.png"}});
}

Cuenta imprimirPlanillas(Module1& m, Shell& shell) {
    return ejecutar(m, shell,
                    {.script = "asignaturas.php",
                     .separador = matriz::kSeparadorPlanilla,
                     .carpeta = carpeta::kPlanillaT,
                     .pagina = ruta(m.ajustes().origenServicio + "/notas/" + m.idcolegio + "/2010/planillaAsignatura/",
                                    "/quorvexo/"),
                     .reemplazos = {{m.imagenesColegio(), haciaImagenes(m)}}});
}

Cuenta imprimirMatriculas(Module1& m, Shell& shell) {
    return ejecutar(m, shell, {.carpeta = carpeta::kMatriculas});
}

}  // namespace orvendal
