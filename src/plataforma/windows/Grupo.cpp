/*
 * Starts a program inside a job, with optional pipes to its input, from its errors and for a
 * two-way channel, and ends it together with whatever it started. iniciar makes the pipes, the
 * descriptor table and the list of inherited handles, creates the process suspended, puts it in
 * the job and only then lets it run. The parent's ends and the process then live in Estado, which
 * moves with the ProcesoGrupo. The caller polls: esperarCanal says when to try, escribirCanal and
 * leerCanal move what they can, and terminado records the exit once, after which the job is not
 * ended again.
 */
#include "plataforma/Grupo.h"

#include <windows.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "plataforma/LineaComando.h"
#include "plataforma/windows/Ancho.h"
#include "plataforma/windows/Procesos.h"

namespace orvendal {
namespace {

using windows::ancho;
using windows::Manejador;

// A pipe with one end for the child (inherited) and the other for us (never inherited).
struct Tubo {
    Manejador nuestro, suyo;
};

// nosotrosEscribimos gives the direction: true keeps the writing end here and hands the child the
// reading one, false the reverse. On failure t stays empty.
bool crearTubo(Tubo& t, bool nosotrosEscribimos) {
    SECURITY_ATTRIBUTES heredable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE lee = nullptr, escribe = nullptr;
    // Room for a whole DevTools answer of a page or two before anyone waits.
    if (!::CreatePipe(&lee, &escribe, &heredable, 1u << 20)) return false;
    // CreatePipe makes both ends inheritable. Ours loses that below, since a copy of it in a child
    // would hold the pipe open after we close it.
    t.nuestro = Manejador(nosotrosEscribimos ? escribe : lee);
    t.suyo = Manejador(nosotrosEscribimos ? lee : escribe);
    ::SetHandleInformation(t.nuestro.get(), HANDLE_FLAG_INHERIT, 0);
    return true;
}

Manejador nulo(bool escribir) {
    SECURITY_ATTRIBUTES heredable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    return Manejador(::CreateFileW(L"NUL", escribir ? GENERIC_WRITE : GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                   &heredable, OPEN_EXISTING, 0, nullptr));
}

// The C runtime's descriptors for the child, as its runtime reads them from STARTUPINFO's
// lpReserved2: their count, a flag byte each, then their handles, unaligned.
std::string tablaDescriptores(const std::vector<std::pair<HANDLE, bool>>& descriptores) {
    constexpr unsigned char kAbierto = 0x01, kTubo = 0x08, kDispositivo = 0x40;
    const int n = static_cast<int>(descriptores.size());
    // With 5 descriptors and 8-byte handles this is 4 + 5 * 9 = 49 bytes: the count at 0, the
    // flags at 4 to 8, the handles from 9. They fall on odd offsets, hence memcpy.
    std::string tabla(sizeof(int) + descriptores.size() * (1 + sizeof(HANDLE)), '\0');
    std::memcpy(tabla.data(), &n, sizeof n);
    for (std::size_t i = 0; i < descriptores.size(); ++i) {
        tabla[sizeof(int) + i] = static_cast<char>(kAbierto | (descriptores[i].second ? kTubo : kDispositivo));
        std::memcpy(tabla.data() + sizeof(int) + descriptores.size() + i * sizeof(HANDLE), &descriptores[i].first,
                    sizeof(HANDLE));
    }
    return tabla;
}

// False means the pipe can no longer be read, as when its writer is gone and it has been emptied;
// true with 0 in disponibles means only that nothing is there yet.
bool hayEnTubo(HANDLE h, DWORD& disponibles) {
    disponibles = 0;
    return ::PeekNamedPipe(h, nullptr, 0, nullptr, &disponibles, nullptr);
}

}  // namespace

// The pipe handles are null where the Pedido did not ask for them. salida stays empty until the
// process's end has been recorded, and what it holds then is final.
struct ProcesoGrupo::Estado {
    Manejador proceso, trabajo;
    Manejador entrada, errores, canalEscribir, canalLeer;
    std::optional<Salida> salida;
};

ProcesoGrupo::ProcesoGrupo(std::unique_ptr<Estado> estado) : estado_(std::move(estado)) {}
ProcesoGrupo::ProcesoGrupo(ProcesoGrupo&& otro) noexcept = default;
// The process held so far is ended before the other's is taken over. A moved-from object has no
// Estado: it can be destroyed or assigned to, but the other methods would go through a null
// pointer.
ProcesoGrupo& ProcesoGrupo::operator=(ProcesoGrupo&& otro) noexcept {
    if (this != &otro) {
        if (estado_) acabar();
        estado_ = std::move(otro.estado_);
    }
    return *this;
}
ProcesoGrupo::~ProcesoGrupo() {
    if (estado_) acabar();
}

namespace {

// The attribute list that names the only handles a started program inherits; deleted with it.
class ListaHeredados {
  public:
    // The system's list keeps a pointer to heredados and not a copy, so the vector must stay alive
    // and unchanged until the process has been created.
    explicit ListaHeredados(std::vector<HANDLE>& heredados) {
        // The first call is made only to learn the size, and fails by design; the second one fills
        // the memory.
        SIZE_T largo = 0;
        ::InitializeProcThreadAttributeList(nullptr, 1, 0, &largo);
        memoria_.resize(largo);
        auto* lista = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(memoria_.data());
        if (!::InitializeProcThreadAttributeList(lista, 1, 0, &largo)) return;
        // Set only once the list is initialised, so the destructor never deletes one that was not,
        // and the bool conversion tells whether it can be used.
        lista_ = lista;
        ::UpdateProcThreadAttribute(lista_, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, heredados.data(),
                                    heredados.size() * sizeof(HANDLE), nullptr, nullptr);
    }
    ~ListaHeredados() {
        if (lista_) ::DeleteProcThreadAttributeList(lista_);
    }
    ListaHeredados(const ListaHeredados&) = delete;
    ListaHeredados& operator=(const ListaHeredados&) = delete;
    explicit operator bool() const { return lista_ != nullptr; }
    LPPROC_THREAD_ATTRIBUTE_LIST get() const { return lista_; }

  private:
    std::vector<char> memoria_;
    LPPROC_THREAD_ATTRIBUTE_LIST lista_ = nullptr;
};

// A job that ends everything in it when its last handle closes: ours, when this process ends.
// None when the system would not make one.
Manejador trabajoQueTerminaConNosotros() {
    Manejador trabajo(::CreateJobObjectW(nullptr, nullptr));
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limites{};
    limites.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    // A job without the limit would let the program outlive us, so failing to set it counts as
    // having no job.
    if (!trabajo ||
        !::SetInformationJobObject(trabajo.get(), JobObjectExtendedLimitInformation, &limites, sizeof limites))
        return Manejador();
    return trabajo;
}

}  // namespace

Resultado<ProcesoGrupo> ProcesoGrupo::iniciar(const Pedido& pedido) {
    const auto& argv = pedido.argv;
    if (argv.empty()) return Fallo{"", "no hay programa que iniciar"};
    const auto programa = buscarPrograma(argv[0]);
    if (!programa) return Fallo{argv[0], argv[0] + ": " + windows::mensajeSistema(ERROR_FILE_NOT_FOUND)};
    auto lanzar = windows::lanzamiento(*programa, argv);
    if (!lanzar) return lanzar.error();
    auto e = std::make_unique<Estado>();
    // Reads GetLastError() when it is called, so it must come straight after the call that failed.
    auto fallo = [&](const char* que) {
        return Fallo{argv[0], std::string(que).append(": ").append(windows::mensajeSistema(::GetLastError()))};
    };

    // These own both ends until the function returns. Any early return closes them all; after a
    // good start only our ends are moved out, and the child's close here.
    Tubo entrada, errores, canalEntra, canalSale;
    Manejador nuloLee = nulo(false), nuloEscribe = nulo(true);
    if ((pedido.conEntrada && !crearTubo(entrada, true)) || (pedido.conErrores && !crearTubo(errores, false)) ||
        (pedido.conCanal && (!crearTubo(canalEntra, true) || !crearTubo(canalSale, false))))
        return fallo("CreatePipe");
    // Our end of the channel never blocks: a full pipe takes what fits, an empty one gives none.
    DWORD sinEspera = PIPE_NOWAIT;
    if (pedido.conCanal) ::SetNamedPipeHandleState(canalEntra.nuestro.get(), &sinEspera, nullptr, nullptr);

    // Plain copies of handles owned above. Without conEntrada the child reads an immediate end of
    // file from NUL; its standard output goes to NUL in every case.
    HANDLE stdinHijo = pedido.conEntrada ? entrada.suyo.get() : nuloLee.get();
    HANDLE stderrHijo = pedido.conErrores ? errores.suyo.get() : nuloEscribe.get();
    // The position in this list is the descriptor's number in the child: 0, 1 and 2 here, then 3,
    // which it reads the channel from, and 4, which it writes it to.
    std::vector<std::pair<HANDLE, bool>> descriptores = {
        {stdinHijo, pedido.conEntrada}, {nuloEscribe.get(), false}, {stderrHijo, pedido.conErrores}};
    if (pedido.conCanal) {
        descriptores.push_back({canalEntra.suyo.get(), true});
        descriptores.push_back({canalSale.suyo.get(), true});
    }
    std::string tabla = tablaDescriptores(descriptores);

    // Only these handles are inherited, whatever else this process (another job's thread) has open.
    std::vector<HANDLE> heredados = {stdinHijo, nuloEscribe.get()};
    // Without conErrores this is the same NUL handle as the output's, and CreateProcessW refuses a
    // list that names a handle twice.
    if (stderrHijo != nuloEscribe.get()) heredados.push_back(stderrHijo);
    if (pedido.conCanal) heredados.insert(heredados.end(), {canalEntra.suyo.get(), canalSale.suyo.get()});
    ListaHeredados atributos(heredados);
    if (!atributos) return fallo("InitializeProcThreadAttributeList");

    STARTUPINFOEXW inicio{};
    inicio.StartupInfo.cb = sizeof inicio;
    inicio.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    inicio.StartupInfo.hStdInput = stdinHijo;
    inicio.StartupInfo.hStdOutput = nuloEscribe.get();
    inicio.StartupInfo.hStdError = stderrHijo;
    // The table is passed by address, so tabla must not change or go before CreateProcessW has
    // returned.
    inicio.StartupInfo.cbReserved2 = static_cast<WORD>(tabla.size());
    inicio.StartupInfo.lpReserved2 = reinterpret_cast<LPBYTE>(tabla.data());
    inicio.lpAttributeList = atributos.get();

    e->trabajo = trabajoQueTerminaConNosotros();
    if (!e->trabajo) return fallo("CreateJobObject");
    // A reference to a buffer that can be changed, because CreateProcessW may write into the
    // command line it is given.
    std::wstring& linea = lanzar.valor().linea;
    std::wstring entorno = windows::bloqueEntorno(EntornoHijo());
    PROCESS_INFORMATION proceso{};
    // Suspended until it is in the job, so that nothing it starts escapes.
    const BOOL lanzado = ::CreateProcessW(
        lanzar.valor().programa.c_str(), linea.data(), nullptr, nullptr, TRUE,
        CREATE_SUSPENDED | CREATE_UNICODE_ENVIRONMENT | CREATE_NO_WINDOW | EXTENDED_STARTUPINFO_PRESENT, entorno.data(),
        nullptr, &inicio.StartupInfo, &proceso);
    const DWORD error = ::GetLastError();
    if (!lanzado) return Fallo{argv[0], argv[0] + ": " + windows::mensajeSistema(error)};
    e->proceso = Manejador(proceso.hProcess);
    Manejador hilo(proceso.hThread);
    if (!::AssignProcessToJobObject(e->trabajo.get(), proceso.hProcess)) {
        // The message is made before TerminateProcess, which could replace the last error. The
        // process is still suspended here, so it ends without having run its code.
        const auto f = fallo("AssignProcessToJobObject");
        ::TerminateProcess(proceso.hProcess, 1);
        return f;
    }
    ::ResumeThread(hilo.get());
    // The child's ends close on return. If we kept a writing end of our own, errores and canalLeer
    // would never be seen to break when the program goes.
    e->entrada = std::move(entrada.nuestro);
    e->errores = std::move(errores.nuestro);
    e->canalEscribir = std::move(canalEntra.nuestro);
    e->canalLeer = std::move(canalSale.nuestro);
    return ProcesoGrupo(std::move(e));
}

// Asks without waiting. The first call to find the process ended stores its code, and later calls
// return that; nullopt means it is still running.
std::optional<Salida> ProcesoGrupo::terminado() {
    if (estado_->salida) return estado_->salida;
    if (::WaitForSingleObject(estado_->proceso.get(), 0) != WAIT_OBJECT_0) return std::nullopt;
    // Stays 1, a failure, if the code cannot be read.
    DWORD codigo = 1;
    ::GetExitCodeProcess(estado_->proceso.get(), &codigo);
    // What it started goes with it.
    ::TerminateJobObject(estado_->trabajo.get(), 1);
    estado_->salida = Salida{static_cast<int>(codigo), 0};
    return estado_->salida;
}

// Neither waits nor records the exit: a later terminado() does that.
void ProcesoGrupo::matar() {
    if (!estado_->salida) ::TerminateJobObject(estado_->trabajo.get(), 1);
}

// Ends the process and waits up to ten seconds for it to go. The error pipe is left open, so
// leerErrores can still take what was written to it.
void ProcesoGrupo::acabar() {
    estado_->canalEscribir.cerrar();
    estado_->canalLeer.cerrar();
    if (estado_->salida) return;
    ::TerminateJobObject(estado_->trabajo.get(), 1);
    ::WaitForSingleObject(estado_->proceso.get(), 10000);
    DWORD codigo = 1;
    ::GetExitCodeProcess(estado_->proceso.get(), &codigo);
    estado_->salida = Salida{static_cast<int>(codigo), 0};
}

// With our writing end gone, the child reads what is left in the pipe and then the end of its
// input.
void ProcesoGrupo::cerrarEntrada() { estado_->entrada.cerrar(); }
bool ProcesoGrupo::entradaAbierta() const { return static_cast<bool>(estado_->entrada); }

std::string ProcesoGrupo::leerErrores() {
    std::string texto;
    DWORD disponibles = 0;
    // Looked at first because ReadFile would block on an empty pipe. With 2500 bytes waiting it
    // reads 1024, 1024 and 452, then stops; a pipe that was not asked for gives an empty text.
    while (estado_->errores && hayEnTubo(estado_->errores.get(), disponibles) && disponibles > 0) {
        char bloque[1024];
        DWORD leidos = 0;
        if (!::ReadFile(estado_->errores.get(), bloque, std::min<DWORD>(disponibles, sizeof bloque), &leidos,
                        nullptr) ||
            leidos == 0)
            break;
        texto.append(bloque, leidos);
    }
    return texto;
}

// Returns the bytes taken, which may be fewer than n and are at most 1 MiB a call; 0 asks the
// caller to try again later, and -1 says the reader is gone.
long ProcesoGrupo::escribirCanal(const char* datos, std::size_t n) {
    DWORD escritos = 0;
    if (!::WriteFile(estado_->canalEscribir.get(), datos, static_cast<DWORD>(std::min<std::size_t>(n, 1u << 20)),
                     &escritos, nullptr))
        return ::GetLastError() == ERROR_NO_DATA || ::GetLastError() == ERROR_BROKEN_PIPE ? -1 : 0;
    return static_cast<long>(escritos);
}

// Here 0 means nothing has arrived yet, not the end; the end is -1. Looking first keeps the read
// from blocking, as this end of the channel is left in its waiting mode.
long ProcesoGrupo::leerCanal(char* datos, std::size_t n) {
    DWORD disponibles = 0;
    if (!hayEnTubo(estado_->canalLeer.get(), disponibles)) return -1;
    if (disponibles == 0) return 0;
    DWORD leidos = 0;
    if (!::ReadFile(estado_->canalLeer.get(), datos, std::min<DWORD>(disponibles, static_cast<DWORD>(n)), &leidos,
                    nullptr))
        return -1;
    return static_cast<long>(leidos);
}

// Anonymous pipes cannot be waited on: they are looked at every few milliseconds instead.
bool ProcesoGrupo::esperarCanal(int ms, bool escribir, int vigilado) {
    const auto fin = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    // The value of vigilado is not used as a descriptor: anything from 0 up means watching this
    // process's standard input.
    HANDLE observado = vigilado >= 0 ? ::GetStdHandle(STD_INPUT_HANDLE) : nullptr;
    while (true) {
        DWORD disponibles = 0;
        // True means there is a reason to look, not that data is there: a broken channel also
        // counts, so that the caller's next leerCanal finds the -1.
        if (!hayEnTubo(estado_->canalLeer.get(), disponibles) || disponibles > 0) return true;
        if (observado && ::GetFileType(observado) == FILE_TYPE_PIPE &&
            (!hayEnTubo(observado, disponibles) || disponibles > 0))
            return true;
        // Checked after looking, so ms = 0 still looks once. With ms = 12 and sleeps of exactly 5
        // it looks at 0, 5, 10 and 15, and gives up at 15.
        if (std::chrono::steady_clock::now() >= fin) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // Whether a full pipe has room again cannot be told: the writer tries again.
        if (escribir) return true;
    }
}

// Tells whether standard input has ended, whatever number is passed. It takes a byte to find out
// and drops it, so that input must carry nothing anyone needs.
bool ProcesoGrupo::vigiladoCerrado(int) {
    HANDLE h = ::GetStdHandle(STD_INPUT_HANDLE);
    if (!h || h == INVALID_HANDLE_VALUE) return true;
    const DWORD tipo = ::GetFileType(h);
    // A console, or NUL, is never taken as closed, and is not read, since reading a console would
    // wait for a person to type.
    if (tipo != FILE_TYPE_PIPE && tipo != FILE_TYPE_DISK) return false;
    DWORD disponibles = 0;
    if (tipo == FILE_TYPE_PIPE) {
        if (!hayEnTubo(h, disponibles)) return true;  // its writer is gone
        if (disponibles == 0) return false;
    }
    char c;
    DWORD leidos = 0;
    // A read that fails or gives nothing is the end. A file with 3 bytes left answers false three
    // times, a byte each, and true on the fourth.
    return !::ReadFile(h, &c, 1, &leidos, nullptr) || leidos == 0;
}

}  // namespace orvendal
