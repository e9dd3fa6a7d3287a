/*
 * Runs a batch of stored pages to a printer, to PDF files or through a configured command, on one
 * worker thread. Callers check with revisar(), describe the batch with comenzar(), add pages, then
 * close, stop or cancel; esperar() blocks until the worker has finished. Each pass of the worker
 * starts jobs up to a limit, polls the running ones and hands finished pages on in the order they
 * were added. The mutex guards what callers and worker share, while the job list and its two
 * indices belong to the worker, which therefore polls and delivers without the lock. Failures of
 * single pages gather in the summary and do not halt the rest.
 */
#include "impresion/ColaImpresion.h"

#include <cstdio>
#include <cstring>

#include "historico/CarpetaHistorico.h"
#include "impresion/SistemaImpresion.h"
#include "plataforma/Archivos.h"
#include "plataforma/Escritorio.h"
#include "plataforma/Grupo.h"
#include "plataforma/Procesos.h"
#include "plataforma/Rutas.h"
#include "servicio/Ajustes.h"

namespace orvendal {
namespace {

namespace fs = std::filesystem;
using Reloj = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr const char* kGuardadas = "; las páginas quedan guardadas";
// A rendering job is given this long past its own limit to end by itself.
constexpr auto kMargen = 10s;
// What a job says on stderr is kept up to this much: its last line is the reason.
constexpr std::size_t kTextoMaximo = 4096;

std::string trabajoPorDefecto() { return programaVecino("orvendal-imprimir"); }

// Two decimals with an x between: 215.9 by 279.4 mm becomes "215.90x279.40", the value given to
// --medidas-mm.
std::string medidas(const Papel& p) {
    char texto[64];
    std::snprintf(texto, sizeof texto, "%.2fx%.2f", p.anchoMm, p.altoMm);
    return texto;
}

// The last line a job wrote, without the helper's own prefix.
std::string ultimaLinea(std::string texto) {
    while (!texto.empty() && (texto.back() == '\n' || texto.back() == '\r')) texto.pop_back();
    // Trailing line ends are already gone, so the last newline left marks where the final line
    // begins. Text without one is kept whole, and empty text stays empty, which callers take as a
    // cue to supply a reason of their own.
    if (auto n = texto.rfind('\n'); n != std::string::npos) texto.erase(0, n + 1);
    constexpr std::string_view kPrefijo = "orvendal-imprimir: ";
    if (texto.starts_with(kPrefijo)) texto.erase(0, kPrefijo.size());
    return texto;
}

// Runs a program to its end, at most `limite`, its group killed after; its exit status or why not.
Resultado<> ejecutarHasta(const std::vector<std::string>& argv, std::chrono::seconds limite) {
    auto proceso = ProcesoGrupo::iniciar({.argv = argv, .conErrores = true});
    if (!proceso) return proceso.error();
    std::string texto;
    const auto fin = Reloj::now() + limite;
    std::optional<Salida> salida;
    // Polls every 10 ms and drains stderr on each round, so a talkative program does not block on
    // a full pipe. Only the tail of the text is kept, as the reason is taken from its last line.
    while (!(salida = proceso->terminado())) {
        texto += proceso->leerErrores();
        if (texto.size() > kTextoMaximo) texto.erase(0, texto.size() - kTextoMaximo);
        if (Reloj::now() > fin) return Fallo{argv[0], argv[0] + " no terminó a tiempo"};
        std::this_thread::sleep_for(10ms);
    }
    if (salida->bien()) return {};
    std::string motivo = ultimaLinea(texto);
    return Fallo{argv[0], motivo.empty() ? argv[0] + " falló" : motivo};
}

}  // namespace

// One page on its way through the queue. After lanzar() returns, `corriendo` implies that
// `proceso` holds a value; atender() and cortarTrabajos() dereference it on that ground, so any
// change of state has to keep the two in step.
struct ColaImpresion::Trabajo {
    PaginaCola pagina;
    enum class Estado { corriendo, listo, fallido } estado = Estado::corriendo;
    // A rendering job ends when its standard input closes; a command has none.
    std::optional<ProcesoGrupo> proceso;
    std::string texto;
    std::string motivo;
    // Stays empty when nothing is rendered, that is for a command or a system that prints the
    // stored pages itself; entregarEnOrden() relies on this when it removes temporary PDFs.
    fs::path pdf;
    Reloj::time_point limite{};
    std::optional<Reloj::time_point> cortado;  // when its input was closed
};

// With 11 of 12 pages delivered, a PDF batch begins "Guardados 11 de 12 PDF en" and its folder.
// The joined file is mentioned only if unirPdf() produced one.
std::string lineaResumen(const ResumenCola& r) {
    const std::string de = std::to_string(r.entregadas) + " de " + std::to_string(r.paginas);
    switch (r.modo) {
        case ModoCola::pdf: {
            std::string linea = "Guardados " + de + " PDF en " + utf8DeRuta(r.carpetaPdf);
            if (!r.pdfLote.empty()) linea.append("; el lote completo en ").append(utf8DeRuta(r.pdfLote));
            return linea;
        }
        case ModoCola::comando:
            return "Entregadas " + de + " paginas a " + r.destino;
        case ModoCola::impresora:
            break;
    }
    return "Enviadas " + de + " paginas a la impresora " + r.destino;
}

std::string textoAvance(ModoCola modo, int hechas, int total) {
    return std::string(modo == ModoCola::pdf ? "Guardando PDF " : "Imprimiendo ")
        .append(std::to_string(hechas))
        .append(" de ")
        .append(std::to_string(total));
}

OpcionesCola OpcionesCola::desde(const Ajustes& ajustes, bool pdf) {
    OpcionesCola o;
    o.comando = partirComando(ajustes.comandoImprimir);
    // Asking for PDF wins over a configured command, and a command wins over the printer: the
    // printer is used only when neither of the others applies.
    o.modo = pdf ? ModoCola::pdf : o.comando.empty() ? ModoCola::impresora : ModoCola::comando;
    o.impresora = ajustes.impresora;
    o.papel = papelPorNombre(ajustes.papel);
    o.carpetaPdf = ajustes.carpetaPdf;
    return o;
}

ColaImpresion::ColaImpresion(OpcionesCola opciones, SistemaImpresion& sistema, AvisosCola& avisos)
    : opciones_(std::move(opciones)), sistema_(sistema), avisos_(avisos) {
    // With a window of 0 the worker would start nothing and a closed batch with pages would not
    // end, so at least 1 is enforced.
    if (opciones_.simultaneas < 1) opciones_.simultaneas = 1;
    if (opciones_.programaTrabajo.empty()) opciones_.programaTrabajo = trabajoPorDefecto();
    // Started last, once the options are settled: the worker reads `opciones_` without the lock,
    // which holds only as long as nothing changes them after this point.
    hilo_ = std::thread([this] { trabajar(); });
}

// Destroying the queue cancels whatever is unfinished. To let the batch complete, call cerrar()
// and esperar() first.
ColaImpresion::~ColaImpresion() {
    cancelar();
    if (hilo_.joinable()) hilo_.join();
}

// Decides once whether the batch can run and remembers the answer, so later calls repeat the first
// result without searching again. It also fixes the destination and paper the worker will use,
// except the PDF folder, which comenzar() sets. The mutex is held throughout, including while the
// printers are queried.
Resultado<> ColaImpresion::revisar() {
    std::unique_lock cerrojo(mutex_);
    if (revisada_) return rechazo_ ? Resultado<>(*rechazo_) : Resultado<>();
    revisada_ = true;
    auto falta = [&](const std::string& que, const std::string& texto) {
        rechazo_ = Fallo{que, texto + kGuardadas};
        return Resultado<>(*rechazo_);
    };
    // A command receives the stored page itself, so neither browser, rendering helper nor paper is
    // looked up for it.
    if (opciones_.modo == ModoCola::comando) {
        const std::string programa = opciones_.comando.empty() ? "" : opciones_.comando[0];
        if (programa.empty() || !buscarPrograma(programa))
            return falta(programa, "No se encontró el programa de impresión " + programa);
        destino_ = programa;
        return {};
    }
    // Where the system prints the pages themselves, nothing is rendered to print.
    const bool sinRender = opciones_.modo == ModoCola::impresora && sistema_.imprimePaginas();
    if (!sinRender && !buscarNavegador())
        return falta(
            "chromium",
            std::string("No se encontró el navegador para imprimir (").append(kNavegadoresBuscados).append(")"));
    if (!sinRender && !buscarPrograma(opciones_.programaTrabajo))
        return falta(opciones_.programaTrabajo, "No se encontro " + opciones_.programaTrabajo);
    // Remembers whether the paper was configured or merely assumed: an assumed one is later sent
    // by its measurements without a name.
    papelElegido_ = opciones_.papel.has_value();
    papel_ = opciones_.papel.value_or(kCarta);
    if (opciones_.modo == ModoCola::pdf) return {};
    auto destinos = sistema_.destinos();
    if (!destinos) return falta("CUPS", "No se pudo consultar las impresoras (CUPS): " + destinos.error().motivo);
    auto destino = elegirDestino(destinos.valor(), opciones_.impresora);
    if (!destino) {
        rechazo_ = destino.error();
        return destino.error();
    }
    destino_ = destino.valor();
    // With no paper configured, the chosen printer's default is used, and carta if it reports
    // none.
    if (!papelElegido_) papel_ = sistema_.papelPredeterminado(destino_).value_or(kCarta);
    return {};
}

// Has to come before the first agregar(): lanzar() reads `info_` without the lock, and in PDF mode
// it takes the output folder from the `destino_` set here. A folder in the options takes
// precedence over the batch's own.
void ColaImpresion::comenzar(InfoLote info) {
    std::lock_guard cerrojo(mutex_);
    info_ = std::move(info);
    if (opciones_.modo == ModoCola::pdf)
        destino_ = utf8DeRuta(opciones_.carpetaPdf.empty() ? info_.carpetaPdf : opciones_.carpetaPdf);
    cambio_.notify_all();
}

// Pages added after cerrar() are dropped. A page added to a rejected batch is still counted in the
// summary, though it is not started.
void ColaImpresion::agregar(PaginaCola pagina) {
    bool revisada;
    {
        std::lock_guard cerrojo(mutex_);
        revisada = revisada_;
    }
    // revisar() locks the same non-recursive mutex, so the lock above must be released before this
    // call. Its result can be ignored because a refusal stays in `rechazo_`, where the worker
    // looks.
    if (!revisada) (void)revisar();
    std::lock_guard cerrojo(mutex_);
    if (cerrada_) return;
    paginas_.push_back(std::move(pagina));
    cambio_.notify_all();
}

void ColaImpresion::cerrar() {
    std::lock_guard cerrojo(mutex_);
    cerrada_ = true;
    cambio_.notify_all();
}

// Gentler than cancelar(): no new page starts, but those already started run to their end and are
// handed on.
void ColaImpresion::detener() {
    std::lock_guard cerrojo(mutex_);
    detenida_ = true;
    cambio_.notify_all();
}

int ColaImpresion::pendientes() const {
    std::lock_guard cerrojo(mutex_);
    return acabada_ ? 0 : paginasConocidas() - hechas_;
}

int ColaImpresion::paginas() const {
    std::lock_guard cerrojo(mutex_);
    return paginasConocidas();
}

// The caller must hold the mutex. Until the batch is closed the announced count may exceed the
// pages given: 30 announced and 12 added counts 30, but 12 once closed. With 5 handled,
// pendientes() thus goes from 25 to 7.
int ColaImpresion::paginasConocidas() const {
    const int dadas = static_cast<int>(paginas_.size());
    return cerrada_ ? dadas : std::max(dadas, info_.previstas);
}

void ColaImpresion::cancelar() {
    std::lock_guard cerrojo(mutex_);
    cancelada_ = true;
    cambio_.notify_all();
}

// Returns only after cerrar(), detener() or cancelar() has let the worker end; without one of them
// it keeps waiting.
ResumenCola ColaImpresion::esperar() {
    std::unique_lock cerrojo(mutex_);
    cambio_.wait(cerrojo, [this] { return acabada_; });
    return resumen_;
}

// The worker's loop. The lock is held while flags and the page list are read, and released around
// starting, polling and delivering, so callers can add pages or cancel meanwhile.
void ColaImpresion::trabajar() {
    std::unique_lock cerrojo(mutex_);
    while (!cancelada_) {
        // Pages start in class order, no more than `simultaneas` ahead of the next to hand on.
        while (!rechazo_ && !detenida_ && siguienteLanzar_ < paginas_.size() &&
               siguienteLanzar_ - siguienteEntregar_ < static_cast<std::size_t>(opciones_.simultaneas)) {
            trabajos_.push_back(std::make_unique<Trabajo>());
            // Copied, because agregar() may reallocate `paginas_` while lanzar() works without the
            // lock. With `simultaneas` at 3 and page 0 still running, pages 1 and 2 may finish but
            // page 3 waits until page 0 is handed on.
            trabajos_.back()->pagina = paginas_[siguienteLanzar_];
            const std::size_t indice = siguienteLanzar_++;
            cerrojo.unlock();
            lanzar(indice);
            cerrojo.lock();
        }
        cerrojo.unlock();
        atender();
        entregarEnOrden();
        cerrojo.lock();
        if (cerrada_ && (rechazo_ || siguienteEntregar_ == paginas_.size())) break;
        const bool enCurso = siguienteLanzar_ > siguienteEntregar_;
        // Stopping ends the loop only once the jobs already started have been delivered.
        if (detenida_ && !enCurso) break;
        // While jobs run they are looked at every 20 ms; otherwise the queue sleeps until told.
        cambio_.wait_for(cerrojo, enCurso ? 20ms : 1s, [&] {
            return cancelada_ || (!enCurso && (cerrada_ || detenida_ || paginas_.size() > siguienteLanzar_));
        });
    }
    const bool cancelada = cancelada_;
    const bool detenida = detenida_;
    // Pages that a stop kept from starting are each listed as a failure. If both flags are set,
    // cancelling prevails and this list is skipped.
    if (!cancelada && detenida)
        for (std::size_t i = siguienteLanzar_; i < paginas_.size(); ++i)
            resumen_.fallos.push_back({utf8DeRuta(paginas_[i].pagina), "no se envió: se detuvo el lote"});
    cerrojo.unlock();
    if (cancelada) {
        cortarTrabajos();
    } else if (opciones_.modo == ModoCola::pdf && !detenida) {
        unirPdf();
    }
    cerrojo.lock();
    acabar(cerrojo);
}

// Every running job is told to end before any is waited for, so they wind down together and share
// one 5-second allowance instead of taking 5 seconds each.
void ColaImpresion::cortarTrabajos() {
    // Rendering jobs end their browser's group as their input closes; a command is ended here.
    for (std::size_t i = siguienteEntregar_; i < siguienteLanzar_; ++i) {
        Trabajo& t = *trabajos_[i];
        if (t.estado != Trabajo::Estado::corriendo) continue;
        if (t.proceso->entradaAbierta())
            t.proceso->cerrarEntrada();
        else
            t.proceso->matar();
    }
    const auto fin = Reloj::now() + 5s;
    for (std::size_t i = siguienteEntregar_; i < siguienteLanzar_; ++i) {
        Trabajo& t = *trabajos_[i];
        if (t.estado != Trabajo::Estado::corriendo || !t.proceso) continue;
        while (!t.proceso->terminado()) {
            if (Reloj::now() > fin) {
                t.proceso->acabar();
                break;
            }
            std::this_thread::sleep_for(10ms);
        }
        t.proceso.reset();
        t.estado = Trabajo::Estado::fallido;
        resumen_.fallos.push_back({utf8DeRuta(t.pagina.pagina), "se cancelo antes de entregarse"});
    }
}

// Leaves the job either running with its process, ready at once, or failed with a reason. It does
// not report anything itself; entregarEnOrden() does so when the page's turn comes.
void ColaImpresion::lanzar(std::size_t indice) {
    Trabajo& t = *trabajos_[indice];
    t.limite = Reloj::now() + opciones_.limite;
    if (opciones_.modo == ModoCola::impresora && sistema_.imprimePaginas()) {
        t.estado = Trabajo::Estado::listo;  // the stored page itself goes to the system
        return;
    }
    std::vector<std::string> argv;
    if (opciones_.modo == ModoCola::comando) {
        argv = opciones_.comando;
        argv.push_back(utf8DeRuta(t.pagina.pagina));
    } else {
        if (opciones_.modo == ModoCola::impresora) {
            if (temporal_.empty()) temporal_ = archivos::crearCarpetaTemporal("orvendal-cola-");
            // Named by position in the queue, so two pages with the same name do not overwrite
            // each other's temporary PDF.
            t.pdf = temporal_ / (std::to_string(indice) + ".pdf");
        } else {
            const fs::path carpeta = destino_;
            std::error_code ec;
            fs::create_directories(carpeta, ec);
            t.pdf = carpeta / rutaDesdeUtf8(t.pagina.nombre + ".pdf");
        }
        // The helper gets the plain limit and the queue waits longer, giving the helper time to
        // report its own timeout. A limit of 60 s means the queue steps in after 70 s; a command
        // gets no such margin.
        t.limite += kMargen;
        argv = {opciones_.programaTrabajo,
                "--pdf",
                utf8DeRuta(t.pdf),
                "--medidas-mm",
                medidas(papel_),
                "--limite-s",
                std::to_string(opciones_.limite.count()),
                "--vigilar-entrada"};
        if (!info_.raiz.empty()) argv.insert(argv.end(), {"--raiz", utf8DeRuta(info_.raiz)});
        argv.push_back(utf8DeRuta(t.pagina.pagina));
    }
    // Only rendering jobs get a standard input. Besides serving to end them, it is how atender()
    // and cortarTrabajos() tell them from commands.
    auto proceso =
        ProcesoGrupo::iniciar({.argv = argv, .conEntrada = opciones_.modo != ModoCola::comando, .conErrores = true});
    if (!proceso) {
        t.estado = Trabajo::Estado::fallido;
        t.motivo = proceso.error().motivo;
        return;
    }
    t.proceso = std::move(proceso).valor();
}

// Looks once at each running job without blocking: collects its stderr, settles its state if it
// has ended, and otherwise enforces its time limit.
void ColaImpresion::atender() {
    const auto ahora = Reloj::now();
    for (std::size_t i = siguienteEntregar_; i < trabajos_.size(); ++i) {
        Trabajo& t = *trabajos_[i];
        if (t.estado != Trabajo::Estado::corriendo) continue;
        t.texto += t.proceso->leerErrores();
        if (t.texto.size() > kTextoMaximo) t.texto.erase(0, t.texto.size() - kTextoMaximo);
        // What is left of its group (a command's own children) goes with it.
        if (auto salida = t.proceso->terminado()) {
            t.proceso.reset();
            // A job that was cut counts as failed even if it then exits with status 0, since its
            // output may be incomplete.
            if (salida->bien() && !t.cortado) {
                t.estado = Trabajo::Estado::listo;
                continue;
            }
            t.estado = Trabajo::Estado::fallido;
            t.motivo = ultimaLinea(t.texto);
            // Being cut outranks whatever the job wrote. Otherwise its last line is the reason,
            // and the exit status or signal serves only when it wrote nothing.
            if (t.motivo.empty() || t.cortado) {
                if (t.cortado)
                    t.motivo = std::string("no terminó a tiempo (")
                                   .append(std::to_string(opciones_.limite.count()))
                                   .append(" s)");
                else if (salida->senal == 0)
                    t.motivo = std::string("el programa de impresión salió con estado ")
                                   .append(std::to_string(salida->codigo));
                else
                    t.motivo = std::string("el programa de impresión terminó por la señal ")
                                   .append(std::to_string(salida->senal));
            }
            continue;
        }
        if (ahora < t.limite) continue;
        if (t.proceso->entradaAbierta()) {
            // A rendering job past its limit is told to end by closing its input; killed if it will not.
            if (!t.cortado) {
                t.cortado = ahora;
                t.proceso->cerrarEntrada();
            }
        } else if (!t.cortado) {
            t.cortado = ahora;
            t.proceso->matar();
        }
        // Five seconds after the cut a job still alive is killed, and again on each pass until it
        // is seen to have ended.
        if (t.cortado && ahora > *t.cortado + 5s) t.proceso->matar();
    }
}

// Stops at the first page still running, even if later ones are ready, which keeps the output in
// order. A failed page is recorded and passed over, so it does not hold up those behind it.
void ColaImpresion::entregarEnOrden() {
    while (siguienteEntregar_ < siguienteLanzar_) {
        Trabajo& t = *trabajos_[siguienteEntregar_];
        if (t.estado == Trabajo::Estado::corriendo) return;
        if (t.estado == Trabajo::Estado::fallido) {
            resumen_.fallos.push_back({utf8DeRuta(t.pagina.pagina), t.motivo});
        } else if (opciones_.modo == ModoCola::impresora) {
            const Papel sinNombre{"", papel_.anchoMm, papel_.altoMm, ""};
            auto enviado = sistema_.enviar(destino_, sistema_.imprimePaginas() ? t.pagina.pagina : t.pdf,
                                           utf8DeRuta(t.pagina.pagina.filename()), papelElegido_ ? papel_ : sinNombre);
            if (enviado)
                ++resumen_.entregadas;
            else
                resumen_.fallos.push_back({utf8DeRuta(t.pagina.pagina), enviado.error().motivo});
        } else {
            ++resumen_.entregadas;
            if (opciones_.modo == ModoCola::pdf) pdfs_.push_back(t.pdf);
        }
        // The temporary PDF goes whether or not sending succeeded, so at most a window's worth of
        // them exists at a time. In PDF mode the file is the result and stays.
        if (opciones_.modo == ModoCola::impresora && !t.pdf.empty()) {
            std::error_code ec;
            fs::remove(t.pdf, ec);
        }
        ++siguienteEntregar_;
        int total;
        {
            std::lock_guard cerrojo(mutex_);
            // `hechas_` is the copy of the worker's index that other threads may read under the
            // lock. It counts failed pages too, unlike `entregadas`.
            hechas_ = static_cast<int>(siguienteEntregar_);
            total = static_cast<int>(paginas_.size());
            if (!cerrada_) total = std::max(total, info_.previstas);
        }
        // Called on the worker thread with the lock released, so the receiver can call
        // pendientes() or cancelar() without deadlock.
        avisos_.avance(static_cast<int>(siguienteEntregar_), total);
    }
}

// Joins the PDFs delivered, in page order; a page that failed is simply absent. A failure here
// adds an entry to the summary but leaves the single PDFs in place.
void ColaImpresion::unirPdf() {
    if (pdfs_.empty()) return;
    const fs::path carpeta = destino_;
    const fs::path lote = carpeta / rutaDesdeUtf8(componente(info_.titulo.empty() ? "lote" : info_.titulo) + ".pdf");
    // Written under a hidden name in the same folder and renamed when complete, so an interrupted
    // join does not leave a partial file under the final name.
    const fs::path temporal =
        carpeta / rutaDesdeUtf8(std::string(".").append(utf8DeRuta(lote.filename())).append(".orvendal-tmp"));
    auto programa = buscarPrograma("pdfunite");
    if (!programa) {
        resumen_.fallos.push_back({utf8DeRuta(lote), "no se encontro pdfunite (poppler-utils) para unir el lote"});
        return;
    }
    std::vector<std::string> argv = {*programa};
    for (const auto& p : pdfs_) argv.push_back(utf8DeRuta(p));
    // pdfunite takes its last argument as the output file, so this must follow the pages.
    argv.push_back(utf8DeRuta(temporal));
    auto unido = ejecutarHasta(argv, opciones_.limite);
    std::error_code ec;
    if (unido) fs::rename(temporal, lote, ec);
    if (!unido || ec) {
        fs::remove(temporal, ec);
        resumen_.fallos.push_back(
            {utf8DeRuta(lote),
             std::string("no se pudo unir el lote: ").append(unido ? ec.message() : unido.error().motivo)});
        return;
    }
    resumen_.pdfLote = lote;
}

// Entered and left with the lock held, but released around the notice. `acabada_` is set only
// afterwards, so esperar() returns once terminada() has finished; calling esperar() from inside
// terminada() would therefore never return.
void ColaImpresion::acabar(std::unique_lock<std::mutex>& cerrojo) {
    resumen_.modo = opciones_.modo;
    resumen_.destino = destino_;
    if (opciones_.modo == ModoCola::pdf) resumen_.carpetaPdf = destino_;
    resumen_.paginas = static_cast<int>(paginas_.size());
    resumen_.rechazo = rechazo_;
    // Cancelling or stopping after the last page was handed on does not mark the batch as
    // cancelled.
    resumen_.cancelada = (cancelada_ || detenida_) && siguienteEntregar_ < paginas_.size();
    if (!temporal_.empty()) {
        std::error_code ec;
        fs::remove_all(temporal_, ec);
    }
    const ResumenCola resumen = resumen_;
    cerrojo.unlock();
    avisos_.terminada(resumen);
    cerrojo.lock();
    acabada_ = true;
    cambio_.notify_all();
}

}  // namespace orvendal
