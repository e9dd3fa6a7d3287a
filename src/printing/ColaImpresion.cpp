/*
 * Prints a batch of pages: each goes to a configured command, or is rendered to PDF by a helper
 * program and then sent to a printer or kept in a folder. Callers add pages and signal through
 * cambio_; one worker thread, trabajar, starts the programs (lanzar), polls them (atender) and
 * hands results on (entregarEnOrden). Several jobs may run at once, but results are handed on in
 * the order the pages were added. The usual order of calls is revisar, comenzar, agregar for each
 * page, cerrar and esperar; cancelar cuts it short.
 */
#include "printing/ColaImpresion.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/Escritorio.h"
#include "platform/Procesos.h"
#include "platform/Rutas.h"
#include "printing/SistemaImpresion.h"
#include "service/Ajustes.h"
#include "service/CarpetaHistorico.h"

namespace orvendal {
namespace {

namespace fs = std::filesystem;
using Reloj = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr const char* kGuardadas = "; las paginas quedan guardadas";
// A rendering job is given this long past its own limit to end by itself.
constexpr auto kMargen = 10s;
// What a job says on stderr is kept up to this much: its last line is the reason.
constexpr std::size_t kTextoMaximo = 4096;

std::string trabajoPorDefecto() { return programaVecino("orvendal-imprimir"); }

// A started program in a process group of its own, its standard input from `entrada` (or
// /dev/null), its standard output to /dev/null and its standard error to `errores`.
Resultado<pid_t> lanzarEnGrupo(const std::vector<std::string>& argv, int entrada, int errores) {
    std::vector<char*> args;
    // The cast only satisfies the type argv needs; posix_spawnp does not change the strings.
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t acciones;
    posix_spawn_file_actions_init(&acciones);
    if (entrada >= 0)
        posix_spawn_file_actions_adddup2(&acciones, entrada, 0);
    else
        posix_spawn_file_actions_addopen(&acciones, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&acciones, 1, "/dev/null", O_WRONLY, 0);
    // The copies made by dup2 lose close-on-exec, so the program keeps its standard descriptors
    // while the pipe ends opened with O_CLOEXEC close as it starts.
    posix_spawn_file_actions_adddup2(&acciones, errores, 2);
    const AtributosGrupoPropio atributos;
    const EntornoHijo entorno;
    pid_t pid = 0;
    const int lanzado =
        ::posix_spawnp(&pid, args[0], &acciones, atributos.atributos(), args.data(), entorno.variables());
    posix_spawn_file_actions_destroy(&acciones);
    // posix_spawnp returns the error number itself, so errno is not read.
    if (lanzado != 0) return Fallo{argv[0], argv[0] + ": " + std::strerror(lanzado)};
    return pid;
}

// A pipe whose ends are never inherited but where placed on purpose, at fds above the standard ones.
bool tubo(int fds[2]) { return ::pipe2(fds, O_CLOEXEC) == 0; }

// Leaving -1 behind makes a second call harmless and shows later code that the end is closed.
void cerrarFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

// Width by height with two decimals: 210 by 297 gives "210.00x297.00".
std::string medidas(const Papel& p) {
    char texto[64];
    std::snprintf(texto, sizeof texto, "%.2fx%.2f", p.anchoMm, p.altoMm);
    return texto;
}

// The last line a job wrote, without the helper's own prefix.
std::string ultimaLinea(std::string texto) {
    while (!texto.empty() && (texto.back() == '\n' || texto.back() == '\r')) texto.pop_back();
    // For "aviso\norvendal-imprimir: falta papel\n", the final newline is gone by now, this drops
    // "aviso", and the prefix goes next, leaving "falta papel".
    if (auto n = texto.rfind('\n'); n != std::string::npos) texto.erase(0, n + 1);
    constexpr std::string_view kPrefijo = "orvendal-imprimir: ";
    if (texto.starts_with(kPrefijo)) texto.erase(0, kPrefijo.size());
    return texto;
}

// Whether a started program has ended; if so, what is left of its group is killed (while the
// unreaped leader still holds the group's id, so no other group can have it) and it is reaped.
bool haTerminado(pid_t pid, int& estado) {
    // WNOWAIT leaves the ended program unreaped. With WNOHANG the call also succeeds when nothing
    // has ended, and then si_pid is still 0.
    siginfo_t info{};
    if (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid == 0)
        return false;
    ::kill(-pid, SIGKILL);
    // A signal may interrupt the wait, so it is tried again; the program has already ended and
    // there is nothing to wait long for.
    while (::waitpid(pid, &estado, 0) < 0 && errno == EINTR) {
    }
    return true;
}

// Kills a started program's whole group and reaps it.
void acabarGrupo(pid_t pid) {
    ::kill(-pid, SIGKILL);
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
}

// Runs a program to its end, at most `limite`, its group killed after; its exit status or why not.
Resultado<> ejecutarHasta(const std::vector<std::string>& argv, std::chrono::seconds limite) {
    // The program's standard error is read through this pipe while it runs; argv must hold at
    // least the program.
    int errores[2];
    if (!tubo(errores)) return Fallo{argv[0], std::strerror(errno)};
    auto pid = lanzarEnGrupo(argv, -1, errores[1]);
    ::close(errores[1]);
    if (!pid) {
        ::close(errores[0]);
        return pid.error();
    }
    ::fcntl(errores[0], F_SETFL, O_NONBLOCK);
    std::string texto;
    const auto fin = Reloj::now() + limite;
    int estado = 0;
    bool vencido = false;
    // Reading on each pass, about every 10 ms, keeps a program that writes a lot from blocking on
    // a full pipe.
    while (!haTerminado(pid.valor(), estado)) {
        char bloque[1024];
        ssize_t n;
        while ((n = ::read(errores[0], bloque, sizeof bloque)) > 0) texto.append(bloque, static_cast<std::size_t>(n));
        // The tail is what is kept, because the reason is in the last line: of 5000 bytes the
        // first 904 go.
        if (texto.size() > kTextoMaximo) texto.erase(0, texto.size() - kTextoMaximo);
        if (Reloj::now() > fin) {
            vencido = true;
            acabarGrupo(pid.valor());
            break;
        }
        std::this_thread::sleep_for(10ms);
    }
    ::close(errores[0]);
    // Has to be tested before the status: after a timeout estado is still 0, which would read as a
    // successful exit.
    if (vencido) return Fallo{argv[0], argv[0] + " no termino a tiempo"};
    if (WIFEXITED(estado) && WEXITSTATUS(estado) == 0) return {};
    std::string motivo = ultimaLinea(texto);
    return Fallo{argv[0], motivo.empty() ? argv[0] + " fallo" : motivo};
}

}  // namespace

// One page's program, from its launch until its result is handed on. trabajos_[i] belongs to
// paginas_[i], and only the worker thread touches it, so it needs no lock.
struct ColaImpresion::Trabajo {
    PaginaCola pagina;
    enum class Estado { corriendo, listo, fallido } estado = Estado::corriendo;
    // Stays -1 when the program could not be started.
    pid_t pid = -1;
    int entrada = -1;  // our end of a rendering job's standard input: closing it ends the job
    int errores = -1;
    // The end of what the job wrote on standard error, up to kTextoMaximo bytes.
    std::string texto;
    std::string motivo;
    fs::path pdf;
    // When the queue itself steps in; for rendering jobs this is kMargen after their own limit.
    Reloj::time_point limite{};
    std::optional<Reloj::time_point> cortado;  // when its input was closed
};

// With 3 of 5 pages handed on, a command gives "Entregadas 3 de 5 paginas a " and its name.
std::string lineaResumen(const ResumenCola& r) {
    const std::string de = std::to_string(r.entregadas) + " de " + std::to_string(r.paginas);
    switch (r.modo) {
        case ModoCola::pdf: {
            std::string linea = "Guardados " + de + " PDF en " + r.carpetaPdf.string();
            if (!r.pdfLote.empty()) linea.append("; el lote completo en ").append(r.pdfLote.string());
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
    // PDF wins over a configured command, and a command that splits into no words means the
    // printer.
    o.modo = pdf ? ModoCola::pdf : o.comando.empty() ? ModoCola::impresora : ModoCola::comando;
    o.impresora = ajustes.impresora;
    o.papel = papelPorNombre(ajustes.papel);
    o.carpetaPdf = ajustes.carpetaPdf;
    return o;
}

ColaImpresion::ColaImpresion(OpcionesCola opciones, SistemaImpresion& sistema, AvisosCola& avisos)
    : opciones_(std::move(opciones)), sistema_(sistema), avisos_(avisos) {
    // With 0 the condition for launching in trabajar could not be met and no page would start.
    if (opciones_.simultaneas < 1) opciones_.simultaneas = 1;
    if (opciones_.programaTrabajo.empty()) opciones_.programaTrabajo = trabajoPorDefecto();
    // Started last, since trabajar reads the options without the lock.
    hilo_ = std::thread([this] { trabajar(); });
}

// Destroying the queue cancels what is still pending, so a caller that wants the pages must call
// esperar first. The join keeps the members alive until the worker has left them.
ColaImpresion::~ColaImpresion() {
    cancelar();
    if (hilo_.joinable()) hilo_.join();
}

// Finds out once whether printing can work, and settles destino_ and the paper on the way; later
// calls repeat the first verdict. The mutex is held throughout, so another caller waits for the
// verdict and cannot see half of it.
Resultado<> ColaImpresion::revisar() {
    std::unique_lock cerrojo(mutex_);
    if (revisada_) return rechazo_ ? Resultado<>(*rechazo_) : Resultado<>();
    revisada_ = true;
    // Besides returning the refusal, this stores it in rechazo_, which keeps trabajar from
    // starting pages.
    auto falta = [&](const std::string& que, const std::string& texto) {
        rechazo_ = Fallo{que, texto + kGuardadas};
        return Resultado<>(*rechazo_);
    };
    if (opciones_.modo == ModoCola::comando) {
        const std::string programa = opciones_.comando.empty() ? "" : opciones_.comando[0];
        if (programa.empty() || !buscarPrograma(programa))
            return falta(programa, "No se encontro el programa de impresion " + programa);
        destino_ = programa;
        return {};
    }
    if (!buscarNavegador())
        return falta("chromium", "No se encontro el navegador para imprimir (chromium-headless-shell o chromium)");
    if (!buscarPrograma(opciones_.programaTrabajo))
        return falta(opciones_.programaTrabajo, "No se encontro " + opciones_.programaTrabajo);
    // Remembered because entregarEnOrden passes the full paper on only when the options chose it.
    papelElegido_ = opciones_.papel.has_value();
    papel_ = opciones_.papel.value_or(kCarta);
    // No printer is needed here; the folder in destino_ comes from comenzar.
    if (opciones_.modo == ModoCola::pdf) return {};
    auto destinos = sistema_.destinos();
    if (!destinos) return falta("CUPS", "No se pudo consultar las impresoras (CUPS): " + destinos.error().motivo);
    auto destino = elegirDestino(destinos.valor(), opciones_.impresora);
    if (!destino) {
        rechazo_ = destino.error();
        return destino.error();
    }
    destino_ = destino.valor();
    // The paper in the options wins, then the printer's default, then kCarta.
    if (!papelElegido_) papel_ = sistema_.papelPredeterminado(destino_).value_or(kCarta);
    return {};
}

// Call it before the first agregar: once there are pages, the worker reads info_ and destino_
// without the lock.
void ColaImpresion::comenzar(InfoLote info) {
    std::lock_guard cerrojo(mutex_);
    info_ = std::move(info);
    // A folder set in the options wins over the batch's own.
    if (opciones_.modo == ModoCola::pdf)
        destino_ = (opciones_.carpetaPdf.empty() ? info_.carpetaPdf : opciones_.carpetaPdf).string();
    cambio_.notify_all();
}

void ColaImpresion::agregar(PaginaCola pagina) {
    // The flag is read in a scope of its own because revisar takes the same mutex, which is not
    // recursive.
    bool revisada;
    {
        std::lock_guard cerrojo(mutex_);
        revisada = revisada_;
    }
    // The verdict is not returned here: a refusal stays in rechazo_ and reaches the summary, and
    // the page is still queued and counted.
    if (!revisada) (void)revisar();
    std::lock_guard cerrojo(mutex_);
    // Pages that come after cerrar are dropped without notice.
    if (cerrada_) return;
    paginas_.push_back(std::move(pagina));
    cambio_.notify_all();
}

// Says that no more pages will come. Without it, or cancelar, the worker goes on waiting for pages
// and esperar does not return.
void ColaImpresion::cerrar() {
    std::lock_guard cerrojo(mutex_);
    cerrada_ = true;
    cambio_.notify_all();
}

// Returns at once; the worker sees the flag and does the stopping.
void ColaImpresion::cancelar() {
    std::lock_guard cerrojo(mutex_);
    cancelada_ = true;
    cambio_.notify_all();
}

// acabada_ is not reset, so later calls return the same summary at once.
ResumenCola ColaImpresion::esperar() {
    std::unique_lock cerrojo(mutex_);
    cambio_.wait(cerrojo, [this] { return acabada_; });
    return resumen_;
}

bool ColaImpresion::terminada() const {
    std::lock_guard cerrojo(mutex_);
    return acabada_;
}

// The worker's whole life. The mutex is held to look at shared state and released around lanzar,
// atender and entregarEnOrden, which can take long; the last one also locks it itself.
void ColaImpresion::trabajar() {
    std::unique_lock cerrojo(mutex_);
    while (!cancelada_) {
        // Pages start in class order, no more than `simultaneas` ahead of the next to hand on.
        while (!rechazo_ && siguienteLanzar_ < paginas_.size() &&
               siguienteLanzar_ - siguienteEntregar_ < static_cast<std::size_t>(opciones_.simultaneas)) {
            // With simultaneas at 2 and page 3 next to be handed on, pages 3 and 4 may run; page 5
            // waits for page 3 even if page 4 is done.
            trabajos_.push_back(std::make_unique<Trabajo>());
            // A copy, because agregar may reallocate paginas_ while lanzar runs unlocked.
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
        // The work is over when no more pages can come and all are handed on, or none will start
        // because of a refusal.
        if (cerrada_ && (rechazo_ || siguienteEntregar_ == paginas_.size())) break;
        const bool enCurso = siguienteLanzar_ > siguienteEntregar_;
        // While jobs run they are looked at every 20 ms; otherwise the queue sleeps until told.
        cambio_.wait_for(cerrojo, enCurso ? 20ms : 1s,
                         [&] { return cancelada_ || (!enCurso && (cerrada_ || paginas_.size() > siguienteLanzar_)); });
    }
    // Copied under the lock, so that both branches below go by one value.
    const bool cancelada = cancelada_;
    cerrojo.unlock();
    if (cancelada) {
        // Rendering jobs end their browser's group as their input closes; a command is ended here.
        for (std::size_t i = siguienteEntregar_; i < siguienteLanzar_; ++i) {
            Trabajo& t = *trabajos_[i];
            if (t.estado != Trabajo::Estado::corriendo) continue;
            if (t.entrada >= 0)
                cerrarFd(t.entrada);
            else
                ::kill(-t.pid, SIGKILL);
        }
        // One deadline for all the jobs, which were told to end together in the loop above: three
        // stubborn ones cost about 5 seconds in total, not 15.
        const auto fin = Reloj::now() + 5s;
        for (std::size_t i = siguienteEntregar_; i < siguienteLanzar_; ++i) {
            Trabajo& t = *trabajos_[i];
            if (t.estado != Trabajo::Estado::corriendo || t.pid <= 0) continue;
            int estado = 0;
            while (!haTerminado(t.pid, estado)) {
                if (Reloj::now() > fin) {
                    acabarGrupo(t.pid);
                    break;
                }
                std::this_thread::sleep_for(10ms);
            }
            cerrarFd(t.errores);
            t.estado = Trabajo::Estado::fallido;
            // Until acabar publishes it, resumen_ belongs to the worker alone and needs no lock.
            resumen_.fallos.push_back({t.pagina.pagina.string(), "se cancelo antes de entregarse"});
        }
    } else if (opciones_.modo == ModoCola::pdf) {
        unirPdf();
    }
    cerrojo.lock();
    acabar(cerrojo);
}

// Starts the program for one page. When that fails the job is marked fallido with its reason, and
// entregarEnOrden reports it when its turn comes.
void ColaImpresion::lanzar(std::size_t indice) {
    Trabajo& t = *trabajos_[indice];
    t.limite = Reloj::now() + opciones_.limite;
    std::vector<std::string> argv;
    if (opciones_.modo == ModoCola::comando) {
        argv = opciones_.comando;
        argv.push_back(t.pagina.pagina.string());
    } else {
        if (opciones_.modo == ModoCola::impresora) {
            // One private folder serves the whole queue: it is made for the first printed page and
            // removed in acabar.
            if (temporal_.empty()) {
                std::error_code ec;
                fs::path base = fs::temp_directory_path(ec);
                std::string plantilla = ((ec ? fs::path("/tmp") : base) / "orvendal-cola-XXXXXX").string();
                // mkdtemp writes the final name over the X's, hence the modifiable string.
                if (::mkdtemp(plantilla.data())) temporal_ = plantilla;
            }
            // Named by position, so that pages with equal file names do not overwrite each other.
            t.pdf = temporal_ / (std::to_string(indice) + ".pdf");
        } else {
            const fs::path carpeta = destino_;
            std::error_code ec;
            fs::create_directories(carpeta, ec);
            t.pdf = carpeta / rutaDesdeUtf8(t.pagina.nombre + ".pdf");
        }
        // The helper is told the plain limit and the queue allows more, so the helper can stop by
        // itself first: with a limit of 60 s the queue steps in at 70 s.
        t.limite += kMargen;
        argv = {opciones_.programaTrabajo,
                "--pdf",
                t.pdf.string(),
                "--medidas-mm",
                medidas(papel_),
                "--limite-s",
                std::to_string(opciones_.limite.count()),
                "--vigilar-entrada"};
        if (!info_.raiz.empty()) argv.insert(argv.end(), {"--raiz", info_.raiz.string()});
        argv.push_back(t.pagina.pagina.string());
    }
    // For a command both stay -1, and lanzarEnGrupo then connects its input to /dev/null.
    int errores[2], entrada[2] = {-1, -1};
    const bool conEntrada = opciones_.modo != ModoCola::comando;
    if (!tubo(errores) || (conEntrada && !tubo(entrada))) {
        t.estado = Trabajo::Estado::fallido;
        t.motivo = std::string("pipe: ") + std::strerror(errno);
        return;
    }
    auto pid = lanzarEnGrupo(argv, entrada[0], errores[1]);
    ::close(errores[1]);
    if (entrada[0] >= 0) ::close(entrada[0]);
    t.errores = errores[0];
    // This must be the only copy of the write end: if another job had inherited one, closing ours
    // would not end this job's input. O_CLOEXEC in tubo sees to that.
    t.entrada = entrada[1];
    ::fcntl(t.errores, F_SETFL, O_NONBLOCK);
    if (!pid) {
        cerrarFd(t.errores);
        cerrarFd(t.entrada);
        t.estado = Trabajo::Estado::fallido;
        t.motivo = pid.error().motivo;
        return;
    }
    t.pid = pid.valor();
}

// Looks once at each running job without waiting for it: reads what it wrote, collects it if it
// ended, and enforces its limit.
void ColaImpresion::atender() {
    const auto ahora = Reloj::now();
    for (std::size_t i = siguienteEntregar_; i < trabajos_.size(); ++i) {
        Trabajo& t = *trabajos_[i];
        // A finished job is already reaped and its process id may be in use again, so it must not
        // be signalled.
        if (t.estado != Trabajo::Estado::corriendo) continue;
        char bloque[1024];
        ssize_t n;
        while ((n = ::read(t.errores, bloque, sizeof bloque)) > 0) t.texto.append(bloque, static_cast<std::size_t>(n));
        if (t.texto.size() > kTextoMaximo) t.texto.erase(0, t.texto.size() - kTextoMaximo);
        int estado = 0;
        // What is left of its group (a command's own children) goes with it.
        if (haTerminado(t.pid, estado)) {
            cerrarFd(t.errores);
            cerrarFd(t.entrada);
            // A job that was cut off counts as failed even if it then exits with 0.
            if (WIFEXITED(estado) && WEXITSTATUS(estado) == 0 && !t.cortado) {
                t.estado = Trabajo::Estado::listo;
                continue;
            }
            t.estado = Trabajo::Estado::fallido;
            t.motivo = ultimaLinea(t.texto);
            // A timeout overrides whatever the job wrote; otherwise its last line is the reason,
            // and the exit status or signal serves when it wrote nothing.
            if (t.motivo.empty() || t.cortado) {
                if (t.cortado)
                    t.motivo = std::string("no termino a tiempo (")
                                   .append(std::to_string(opciones_.limite.count()))
                                   .append(" s)");
                else if (WIFEXITED(estado))
                    t.motivo = std::string("el programa de impresion salio con estado ")
                                   .append(std::to_string(WEXITSTATUS(estado)));
                else
                    t.motivo = std::string("el programa de impresion termino por la senal ")
                                   .append(std::to_string(WTERMSIG(estado)));
            }
            continue;
        }
        if (ahora < t.limite) continue;
        if (t.entrada >= 0) {
            // A rendering job past its limit is told to end by closing its input; killed if it will not.
            if (!t.cortado) {
                // Starts the 5 seconds of grace counted below.
                t.cortado = ahora;
                cerrarFd(t.entrada);
            }
        } else if (!t.cortado) {
            // Only a command gets here: a rendering job's input is also -1 once closed, but
            // cortado is set by then. With no input to close, it is killed at once.
            t.cortado = ahora;
            ::kill(-t.pid, SIGKILL);
        }
        // May be sent again on later passes, which is harmless: the program is not reaped yet, so
        // its group id cannot have been reused.
        if (t.cortado && ahora > *t.cortado + 5s) ::kill(-t.pid, SIGKILL);
    }
}

// Hands on finished jobs from the front and stops at the first that still runs. If page 2 ends
// before page 1, it waits; a failed page is noted and passed, so it does not hold up the rest.
void ColaImpresion::entregarEnOrden() {
    while (siguienteEntregar_ < siguienteLanzar_) {
        Trabajo& t = *trabajos_[siguienteEntregar_];
        if (t.estado == Trabajo::Estado::corriendo) return;
        if (t.estado == Trabajo::Estado::fallido) {
            resumen_.fallos.push_back({t.pagina.pagina.string(), t.motivo});
        } else if (opciones_.modo == ModoCola::impresora) {
            // For a paper nobody chose, only the measures are sent and the text fields stay empty.
            const Papel sinNombre{"", papel_.anchoMm, papel_.altoMm, ""};
            auto enviado = sistema_.enviar(destino_, t.pdf, t.pagina.pagina.filename().string(),
                                           papelElegido_ ? papel_ : sinNombre);
            if (enviado)
                ++resumen_.entregadas;
            else
                resumen_.fallos.push_back({t.pagina.pagina.string(), enviado.error().motivo});
        } else {
            ++resumen_.entregadas;
            // Collected in page order, which is the order unirPdf joins them in.
            if (opciones_.modo == ModoCola::pdf) pdfs_.push_back(t.pdf);
        }
        // The file was needed only for sending, so it goes whether or not that worked; ec absorbs
        // a file that was not written.
        if (opciones_.modo == ModoCola::impresora && !t.pdf.empty()) {
            std::error_code ec;
            fs::remove(t.pdf, ec);
        }
        ++siguienteEntregar_;
        int total;
        {
            std::lock_guard cerrojo(mutex_);
            total = static_cast<int>(paginas_.size());
            // While pages may still come, the announced number counts if larger: with 10 announced
            // and 3 added the total is 10, and after cerrar it is 3.
            if (!cerrada_) total = std::max(total, info_.previstas);
        }
        // Called on the worker thread without the lock, so the receiver may use the queue, but not
        // esperar, which would wait for this same thread.
        avisos_.avance(static_cast<int>(siguienteEntregar_), total);
    }
}

// Joins the pages' PDFs into one for the batch with pdfunite. If that fails, the failure is added
// to the summary and the separate PDFs stay.
void ColaImpresion::unirPdf() {
    if (pdfs_.empty()) return;
    const fs::path carpeta = destino_;
    const fs::path lote = carpeta / rutaDesdeUtf8(componente(info_.titulo.empty() ? "lote" : info_.titulo) + ".pdf");
    // In the same folder, so that the rename stays within one file system and the batch file
    // appears whole: "lote.pdf" is first ".lote.pdf.orvendal-tmp".
    const fs::path temporal = carpeta / std::string(".").append(lote.filename().string()).append(".orvendal-tmp");
    auto programa = buscarPrograma("pdfunite");
    if (!programa) {
        resumen_.fallos.push_back({lote.string(), "no se encontro pdfunite (poppler-utils) para unir el lote"});
        return;
    }
    std::vector<std::string> argv = {*programa};
    for (const auto& p : pdfs_) argv.push_back(p.string());
    // pdfunite takes its output file as the last argument.
    argv.push_back(temporal.string());
    auto unido = ejecutarHasta(argv, opciones_.limite);
    std::error_code ec;
    if (unido) fs::rename(temporal, lote, ec);
    if (!unido || ec) {
        fs::remove(temporal, ec);
        resumen_.fallos.push_back(
            {lote.string(),
             std::string("no se pudo unir el lote: ").append(unido ? ec.message() : unido.error().motivo)});
        return;
    }
    resumen_.pdfLote = lote;
}

// Completes the summary, gives notice and wakes esperar. It is entered with the lock held and
// returns with it held.
void ColaImpresion::acabar(std::unique_lock<std::mutex>& cerrojo) {
    resumen_.modo = opciones_.modo;
    resumen_.destino = destino_;
    if (opciones_.modo == ModoCola::pdf) resumen_.carpetaPdf = destino_;
    resumen_.paginas = static_cast<int>(paginas_.size());
    resumen_.rechazo = rechazo_;
    // A cancellation that arrives after the last page was handed on does not count as one.
    resumen_.cancelada = cancelada_ && siguienteEntregar_ < paginas_.size();
    if (!temporal_.empty()) {
        std::error_code ec;
        fs::remove_all(temporal_, ec);
    }
    // A copy, so that the receiver is called without the lock.
    const ResumenCola resumen = resumen_;
    cerrojo.unlock();
    avisos_.terminada(resumen);
    cerrojo.lock();
    // Set after the notice, so esperar returns only once terminada has come back; for that reason
    // terminada must not call esperar.
    acabada_ = true;
    cambio_.notify_all();
}

}  // namespace orvendal
