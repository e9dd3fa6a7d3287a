#include "impresion/Lotes.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

#include "descarga/Localizacion.h"
#include "descarga/Tarea.h"
#include "historico/CarpetaHistorico.h"
#include "historico/RegistroDescarga.h"
#include "impresion/ColaImpresion.h"
#include "plataforma/Archivos.h"
#include "plataforma/Azar.h"
#include "plataforma/Cerrojo.h"
#include "plataforma/Rutas.h"
#include "plataforma/Texto.h"
#include "servicio/MatrizRespuesta.h"
#include "servicio/Seguimiento.h"

namespace orvendal {
namespace {

namespace fs = std::filesystem;

// What one kind's batch does differently from the others'.
struct ReglasTipo {
    const char* script = "alumnos.php";  // the list of records
    std::string_view separador = matriz::kSeparadorCampo;
    const char* carpeta;             // under "archivos"
    bool conPeriodo = false;         // report cards: a period folder and a period in the route
    bool historicoRecortado = true;  // the historic folder is first created with its values trimmed
    // The page of one record, from its id, the period and the random number. None for the
    // enrolment sheets: their batch fetches no page and hands on those the download stored,
    // whatever the print choice.
    std::function<std::string(const std::string& id, int periodo, long azar)> pagina{};
    std::vector<Reemplazo> reemplazos{};
    BloqueScripts bloque = BloqueScripts::ninguno;
    std::vector<std::string> imagenes{};  // downloaded after the last record, besides the logo

    // The enrolment sheets' batch: it prints what the download stored.
    bool deLaDescarga() const { return !pagina; }
};

// From a page three levels below the archive root back down into the historic's images.
std::string haciaImagenes(const Tarea& t) { return "../../../" + t.historico().nombre() + "/archivos\\images\\"; }

std::function<std::string(const std::string&, int, long)> ruta(std::string antes, std::string despues) {
    return [antes = std::move(antes), despues = std::move(despues)](const std::string& id, int, long azar) {
        return antes + id + despues + std::to_string(azar);
    };
}

std::vector<std::string> imagenesDeInformes(const Tarea& t) {
    const std::string& o = t.origen();
    return {o + "/images/promovido.png", o + "/images/reprobado.png", t.imagenesColegio() + "rector.png",
            t.imagenesColegio() + "coordinacion.png"};
}

ReglasTipo reglasDe(const Tarea& t, TipoLote tipo) {
    const std::string& o = t.origen();
    const std::string& id = t.sesion().idColegio;
    const std::string colegio = t.imagenesColegio();
    switch (tipo) {
        case TipoLote::boletines: {
            const std::string raiz = o + "/salones/" + id + "/2010/" + paginaBoletin(t.sesion()) + "/";
            return {.carpeta = carpeta::kBoletines,
                    .conPeriodo = true,
                    .pagina =
                        [raiz](const std::string& alumno, int periodo, long azar) {
                            return raiz + alumno + "/" + std::to_string(periodo) + "/quorvexo/" + std::to_string(azar);
                        },
                    .reemplazos = {{colegio, "../../../archivos\\images\\"}},
                    .bloque = BloqueScripts::cortoPeriodo};
        }
        case TipoLote::informeFinal:
            return {
                .carpeta = carpeta::kInfoFinal,
                .historicoRecortado = false,
                .pagina = ruta(o + "/salones/" + id + "/2010/" + paginaInfoFinal(t.sesion()) + "/", "/quorvexo/"),
                .reemplazos = {{colegio, "..\\images\\"},
                               {o + "/images/promovido.png", "..\\images\\promovido.png", Coincidencia::primeraExacta},
                               {o + "/images/reprobado.png", "..\\images\\reprobado.png", Coincidencia::primeraExacta}},
                .bloque = BloqueScripts::completo,
                .imagenes = imagenesDeInformes(t)};
        case TipoLote::certificadoFinal:
            return {.carpeta = carpeta::kCertificados,
                    .historicoRecortado = false,
                    .pagina = ruta(o + "/salones/" + id + "/2010/" + paginaCertificado(t.sesion()) + "/", "/quorvexo/"),
                    .reemplazos = {{colegio, "..\\images\\"},
                                   {"Folio: \xAE"
                                    "folio\xAE",
                                    "Folio: _______"}},
                    .bloque = BloqueScripts::completo,
                    .imagenes = imagenesDeInformes(t)};
        case TipoLote::pazYSalvos:
            return {.carpeta = carpeta::kPazYSalvos,
                    .historicoRecortado = false,
                    .pagina = ruta(o + "/alumnos/" + id + "/2010/pazYsalvo/", "/quorvexo/"),
                    .reemplazos = {{colegio, "..\\images\\"}}};
        case TipoLote::observador: {
            const std::string q = haciaImagenes(t);
            return {.carpeta = carpeta::kObservador,
                    .pagina = ruta(o + "/anotador/" + id + "/2010/reporte/", "//-1/quorvexo/"),
                    .reemplazos = {{colegio, q},
                                   {o + "/images/apersonal.png", q + "apersonal.png"},
                                   {o + "/images/aconvivencia.png", q + "aconvivencia.png"},
                                   {o + "/images/aacademico.png", q + "aacademico.png"}},
                    .imagenes = {o + "/images/apersonal.png", o + "/images/aconvivencia.png",
                                 o + "/images/aacademico.png"}};
        }
        case TipoLote::hojaMatricula:
            return {.carpeta = carpeta::kMatriculas};
        case TipoLote::planillaTrabajo:
            break;
    }
    return {.script = "asignaturas.php",
            .separador = matriz::kSeparadorPlanilla,
            .carpeta = carpeta::kPlanillaT,
            .pagina = ruta(o + "/notas/" + id + "/2010/planillaAsignatura/", "/quorvexo/"),
            .reemplazos = {{colegio, haciaImagenes(t)}}};
}

}  // namespace

std::optional<TipoLote> tipoPorNombre(std::string_view nombre) {
    for (std::size_t i = 0; i < std::size(kTipos); ++i)
        if (nombre == kTipos[i]) return static_cast<TipoLote>(i);
    return std::nullopt;
}

EncabezadoLote encabezadoLote(std::string_view nombre) {
    const std::pair<const char*, EncabezadoLote> encabezados[] = {
        {"Boletines", {"Imprimir Boletines del Periodo", true}},
        {"Informe Final", {"Imprimir Informes Finales del Salon", false}},
        {"Certificado Final", {"Imprimir Certificados Finales del Salon", false}},
        {"Paz Y Salvos", {"Imprimir Paz y salvos", false}}};
    for (const auto& [tipo, encabezado] : encabezados)
        if (nombre == tipo) return encabezado;
    return {"Seleccione que Imprimir", false};
}

const char* mensajeRechazo(RechazoLote rechazo) {
    switch (rechazo) {
        case RechazoLote::sinPeriodo:
            return kSeleccionePeriodo;
        case RechazoLote::historicoOcupado:
            return kHistoricoOcupado;
        case RechazoLote::hojasSinDescargar:
            return kHojasSinDescargar;
        case RechazoLote::sinSalon:
            break;
    }
    return kSeleccioneSalon;
}

std::string lineaFallosLote(int fallidas, int paginas) {
    if (fallidas == 0) return {};
    return "Fallaron " + std::to_string(fallidas) + " de " + std::to_string(paginas) +
           " elementos del lote; se conservan las versiones anteriores";
}

namespace {

// The list of the classroom's records; empty when it failed, which is counted. The enrolment
// sheets' batch shows it as it came.
std::string pedirLista(Tarea& t, const ReglasTipo& lote, long long salon) {
    Respuesta lista =
        t.cliente().consultarLista(t.origen() + "/querys/quorvexo/" + lote.script,
                                   "idcolegio=" + t.sesion().idColegio + "&tipo=matrix&salon=" + std::to_string(salon));
    if (lista.fallo) t.anotar(*lista.fallo);
    if (lote.deLaDescarga()) t.seguimiento().mensaje(texto::cp1252AUtf8(lista.texto));
    return lista.fallo ? std::string() : std::move(lista.texto);
}

// The whole batch's PDF is named after it: "Boletines 101 P2".
std::string tituloLote(const ReglasTipo& lote, const EleccionLote& eleccion) {
    std::string titulo =
        std::string(kTipos[static_cast<std::size_t>(eleccion.tipo)]) + " " + std::to_string(eleccion.salon);
    if (lote.conPeriodo) titulo.append(" P").append(std::to_string(eleccion.periodo));
    return titulo;
}

// A stored page of a record; its PDF's name is the record's id and name.
PaginaCola paginaDe(const fs::path& ruta, const std::vector<std::string_view>& campos) {
    std::string nombre(campos[0]);
    if (campos.size() > 1) nombre.append(" ").append(campos[1]);
    return PaginaCola{ruta, componente(nombre)};
}

// The images the batch's pages show, fetched after the last record: the logo and the kind's own,
// each with where it is stored.
std::vector<std::pair<std::string, fs::path>> imagenesDelLote(const Tarea& t, const ReglasTipo& lote) {
    const fs::path imagenes = t.carpetaArchivos({carpeta::kImages});
    std::vector<std::pair<std::string, fs::path>> descargas{{t.imagenesColegio() + "logo.png", imagenes / "logo.png"}};
    for (const auto& url : lote.imagenes) descargas.emplace_back(url, imagenes / url.substr(url.rfind('/') + 1));
    return descargas;
}

bool todasGuardadas(const std::vector<std::pair<std::string, fs::path>>& descargas) {
    return std::all_of(descargas.begin(), descargas.end(), [](const auto& d) {
        auto n = archivos::tamano(d.second);
        return n && *n > 0;
    });
}

// Whether the enrolment sheet the download stored at `ruta` is there; counted either way.
bool hojaGuardada(Tarea& t, const fs::path& ruta) {
    auto guardada = archivos::existe(ruta);
    if (!guardada) {
        t.anotar(guardada.error());
        return false;
    }
    if (!guardada.valor()) {
        t.anotar(Fallo{utf8DeRuta(ruta), "la hoja no está guardada; descargue el histórico"});
        return false;
    }
    t.anotar({});
    return true;
}

// Whether the batch hands its pages on: not with "Solo Descargar" (the enrolment sheets whatever
// the choice), nor when the queue cannot, which is said at once; the pages are stored all the same.
bool entregaPedida(ColaImpresion& cola, const ReglasTipo& lote, SalidaLote salida, Seguimiento& s) {
    if (!lote.deLaDescarga() && salida == SalidaLote::soloDescargar) return false;
    if (auto lista = cola.revisar(); !lista) {
        s.advertencia(lista.error().motivo);
        return false;
    }
    return true;
}

// Record `n` of `total` of the list: its page fetched and stored in `salida` (an enrolment sheet:
// looked for there), and counted; the stored page to hand on, or nothing.
std::optional<PaginaCola> guardarRegistro(Tarea& t, const ReglasTipo& lote, const fs::path& salida, int periodo,
                                          std::string_view pieza, int n, int total) {
    auto campos = matriz::campos(pieza, lote.separador);
    t.seguimiento().elemento(n, total, texto::cp1252AUtf8(campos.empty() ? std::string_view() : campos[0]));
    const long azar = lote.deLaDescarga() ? 0 : azar::numeroAzar(t.contexto().azar());
    if (campos.empty()) return std::nullopt;
    const std::string id(campos[0]);
    const fs::path ruta = salida / rutaDesdeUtf8(componente(id) + ".html");
    if (lote.deLaDescarga()) {
        if (!hojaGuardada(t, ruta)) return std::nullopt;
    } else {
        Respuesta r = t.cliente().consultar(lote.pagina(id, periodo, azar), "", false);
        if (!guardarPagina(t, r, lote.reemplazos, lote.bloque, ruta)) return std::nullopt;
    }
    return paginaDe(ruta, campos);
}

// What the batch stored anew is the program's own writing: the historic's manifest follows it.
void registrarLoGuardado(Tarea& t) {
    std::vector<std::string> guardadas;
    for (const Anotacion& a : t.anotaciones())
        if (!a.fallo && !a.ruta.empty()) guardadas.push_back(a.ruta);
    if (auto registrado = registrarGuardados(t.carpetaHistorico(), guardadas); !registrado)
        t.anotar(Fallo{utf8DeRuta(rutaRegistro(t.carpetaHistorico())),
                       "no se pudo actualizar el registro: " + registrado.error().motivo});
}

// The batch's tally, told to its front end with the line it ends with.
Recuento cerrarLote(Tarea& t) {
    Seguimiento& s = t.seguimiento();
    const Recuento& c = t.cerrarRecuento();
    s.terminar(Rutina::lote, c);
    if (c.cancelada)
        s.mensaje(mensajeCancelada(kLoteCancelado, c));
    else if (auto linea = lineaFallosLote(static_cast<int>(c.fallos.size()), c.elementos); !linea.empty())
        s.mensaje(linea);
    return c;
}

Resultado<Recuento, RechazoLote> correrLote(Tarea& t, ColaImpresion& cola, const EleccionLote& eleccion) {
    const ReglasTipo lote = reglasDe(t, eleccion.tipo);
    if (eleccion.salon <= 0) return RechazoLote::sinSalon;
    if (lote.conPeriodo && eleccion.periodo <= 0) return RechazoLote::sinPeriodo;
    Seguimiento& s = t.seguimiento();

    fs::path salida = t.carpetaArchivos({lote.carpeta});
    if (lote.conPeriodo) salida /= std::string("P").append(std::to_string(eleccion.periodo));
    // The sheets come with the download: before it there is nothing to print, and nothing to ask.
    if (lote.deLaDescarga())
        if (auto hay = archivos::existe(salida); hay && !hay.valor()) return RechazoLote::hojasSinDescargar;
    if (!lote.deLaDescarga()) {
        // A folder that cannot be made fails each page written into it, counted one by one.
        if (lote.historicoRecortado) (void)t.historico().crearCarpetas(t.historico().carpetaRecortada());
        (void)t.historico().crearCarpetas(salida);
    }
    // Pages are written into the historic: not while another run writes it. A folder that could
    // not be made is no reason to refuse; its pages fail one by one, with the reason.
    std::optional<archivos::Cerrojo> cerrojo;
    if (lote.pagina) {
        auto tomado = archivos::Cerrojo::tomar(t.carpetaHistorico());
        if (!tomado && tomado.error().ocupado) return RechazoLote::historicoOcupado;
        if (tomado) {
            cerrojo.emplace(std::move(tomado).valor());
            // What a killed batch left half-written goes, unless this process is writing there.
            if (cerrojo->primero()) archivos::limpiarTemporales(t.carpetaHistorico());
        }
    }

    const bool entregar = entregaPedida(cola, lote, eleccion.salida, s);

    const std::string registros = pedirLista(t, lote, eleccion.salon);
    // The last piece after the final separator is empty: the records are one fewer.
    const int registrosLista = static_cast<int>(matriz::contarPiezas(registros, matriz::kSeparadorRegistro)) - 1;
    s.comenzar(Rutina::lote, 1);
    s.etapa(1, kTipos[static_cast<std::size_t>(eleccion.tipo)], registrosLista);
    if (entregar)
        cola.comenzar({.titulo = tituloLote(lote, eleccion),
                       .carpetaPdf = salida / "pdf",
                       .raiz = t.historico().raiz(),
                       .previstas = std::max(registrosLista, 0)});
    // A page rendered before the images it shows are stored shows them broken: unless the historic
    // already holds them all, the stored pages wait, in class order, and go on after the images.
    const auto descargas = imagenesDelLote(t, lote);
    const bool alGuardar = todasGuardadas(descargas);
    std::vector<PaginaCola> retenidas;
    auto dar = [&](PaginaCola p) {
        if (!entregar) return;
        if (alGuardar)
            cola.agregar(std::move(p));
        else
            retenidas.push_back(std::move(p));
    };
    int n = 0;
    matriz::cadaRegistro(registros, [&](std::string_view pieza) {
        // Stopped: the records left are not asked for.
        if (t.cancelada()) return;
        if (auto p = guardarRegistro(t, lote, salida, eleccion.periodo, pieza, ++n, registrosLista)) dar(std::move(*p));
    });

    // Stopped, nothing more is asked, and the pages held are not handed on.
    if (!t.cancelada()) {
        (void)t.historico().crearCarpetas(t.carpetaArchivos({carpeta::kImages}));
        for (const auto& [url, ruta] : descargas) t.guardarArchivo(url, ruta);
        // An image that failed is counted; its pages go on all the same.
        for (auto& p : retenidas) cola.agregar(std::move(p));
    }
    registrarLoGuardado(t);
    return cerrarLote(t);
}

}  // namespace

Resultado<Recuento, RechazoLote> ejecutarLote(Tarea& t, ColaImpresion& cola, const EleccionLote& eleccion) {
    struct Cierre {
        ColaImpresion& cola;
        const Tarea& tarea;
        ~Cierre() {
            // A stopped batch's queue starts no job more; those under way end and are handed on.
            if (tarea.cancelada()) cola.detener();
            cola.cerrar();
        }
    } cierre{cola, t};
    return correrLote(t, cola, eleccion);
}

}  // namespace orvendal
