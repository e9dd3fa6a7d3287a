// The test's programs started the Windows way: CreateProcessW with a command line quoted by the C
// runtime's rules, the output kept in temporary files (like the memory files on Linux they never
// fill, so a program is never held up by a test that has not read yet).
#include "apoyo/Proceso.h"

#include <io.h>
#include <windows.h>
// After windows.h.
#include <fcntl.h>
#include <psapi.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <utility>

#include "plataforma/LineaComando.h"

namespace orvendal::pruebas {

namespace {

// Starts a test's program with its standard streams redirected, waits for it or kills it, and
// hands back its exit status, peak memory and output. The constructor prepares the three stream
// handles and the environment block, creates the process and files its handle under its id in a
// table shared by all Proceso objects and guarded by one mutex. Waiting and killing look the
// handle up there; waiting also closes it and drops the entry, so a process is reaped once and
// later waits return the stored status. Text crosses between UTF-8 and the wide system calls
// through the small conversion helpers.
std::wstring ancho(const std::string& utf8) {
    if (utf8.empty()) return {};
    int n = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring w(static_cast<std::size_t>(n), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), w.data(), n);
    return w;
}

std::string estrecho(const std::wstring& w) {
    if (w.empty()) return {};
    int n = ::WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
    std::string s(static_cast<std::size_t>(n), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), s.data(), n, nullptr, nullptr);
    return s;
}

// Must run right after the call that failed, since another system call may replace the thread's
// last error. Without a system text it falls back to the number, as in "error 1234"; trailing line
// breaks are cut so that the text can end a message.
std::string ultimoError() {
    wchar_t* texto = nullptr;
    DWORD codigo = ::GetLastError();
    ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, codigo, 0, reinterpret_cast<wchar_t*>(&texto), 0, nullptr);
    std::string s = texto ? estrecho(texto) : "error " + std::to_string(codigo);
    if (texto) ::LocalFree(texto);
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    return s;
}

// The processes' handles by id: Proceso keeps only the id, as on Linux.
struct Abiertos {
    std::mutex cerrojo;
    // Each handle is owned by this table from the constructor until esperar() erases and closes
    // it.
    std::map<pid_t, HANDLE> procesos;
    // Tells a kill from a program that exited with code 1 by itself, because matar() ends
    // processes with that same code.
    std::map<pid_t, bool> matados;
};
Abiertos& abiertos() {
    static Abiertos a;
    return a;
}

// The handle returned is borrowed: callers must not close it, except esperar() once it has erased
// the entry. An unknown id gives nullptr.
HANDLE manejador(pid_t pid) {
    std::lock_guard l(abiertos().cerrojo);
    auto it = abiertos().procesos.find(pid);
    return it == abiertos().procesos.end() ? nullptr : it->second;
}

// A temporary file that goes when closed, open for the child to inherit.
HANDLE temporalHeredable() {
    wchar_t carpeta[MAX_PATH + 1], nombre[MAX_PATH + 1];
    if (!::GetTempPathW(MAX_PATH, carpeta) || !::GetTempFileNameW(carpeta, L"orv", 0, nombre))
        return INVALID_HANDLE_VALUE;
    SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
    return ::CreateFileW(nombre, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         &sa, CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
}

// A C runtime descriptor owning the handle, so that Descriptor closes it.
Descriptor comoDescriptor(HANDLE h) {
    if (h == INVALID_HANDLE_VALUE) return Descriptor();
    return Descriptor(::_open_osfhandle(reinterpret_cast<intptr_t>(h), _O_BINARY));
}

HANDLE deDescriptor(const Descriptor& d) { return reinterpret_cast<HANDLE>(::_get_osfhandle(d.fd())); }

// WriteFile may take only part of the bytes, so the loop goes on from what was written. The final
// rewind matters because the child inherits this handle together with its file position, and would
// otherwise start reading at the end.
bool escribirTodo(HANDLE h, const std::string& bytes) {
    for (std::size_t hecho = 0; hecho < bytes.size();) {
        DWORD n = 0;
        if (!::WriteFile(h, bytes.data() + hecho, static_cast<DWORD>(bytes.size() - hecho), &n, nullptr) || n == 0)
            return false;
        hecho += n;
    }
    return ::SetFilePointer(h, 0, nullptr, FILE_BEGIN) != INVALID_SET_FILE_POINTER;
}

// The child moves the shared offset as it writes; read from the start regardless.
std::string leerTodo(const Descriptor& d) {
    std::string texto;
    if (!d) return texto;
    HANDLE h = deDescriptor(d);
    char buf[1 << 16];
    // Each read names its own 64-bit offset, split into two 32-bit halves. 100000 bytes come as
    // 65536, then 34464; the next read, at the end of the file, stops the loop.
    for (unsigned long long desde = 0;;) {
        OVERLAPPED en{};
        en.Offset = static_cast<DWORD>(desde);
        en.OffsetHigh = static_cast<DWORD>(desde >> 32);
        DWORD n = 0;
        if (!::ReadFile(h, buf, sizeof buf, &n, &en) || n == 0) break;
        texto.append(buf, n);
        desde += n;
    }
    return texto;
}

// Upper case makes names compare as Windows does, without regard to case: "Path=C:\bin" gives
// "PATH", and "=C:=C:\dir" gives "=C:".
std::wstring nombreDe(const std::wstring& variable) {
    auto igual = variable.find(L'=', 1);  // "=C:=C:\..." entries start with '='
    std::wstring nombre = variable.substr(0, igual);
    std::transform(nombre.begin(), nombre.end(), nombre.begin(), ::towupper);
    return nombre;
}

// The test's environment less its ORVENDAL_ variables and those given, then those given; sorted
// by name, as CreateProcessW wants the block.
std::wstring bloqueEntorno(const std::vector<std::string>& dadas) {
    std::vector<std::wstring> variables;
    for (const auto& d : dadas) variables.push_back(ancho(d));
    if (wchar_t* propio = ::GetEnvironmentStringsW()) {
        for (const wchar_t* e = propio; *e; e += std::wcslen(e) + 1) {
            std::wstring v = e;
            // Only the leading entries, the given ones, are compared, as the vector grows with
            // inherited ones during this loop. A given "PATH=x" thus displaces an inherited
            // "Path=...".
            bool dada = std::any_of(variables.begin(), variables.begin() + static_cast<long>(dadas.size()),
                                    [&](const std::wstring& d) { return nombreDe(d) == nombreDe(v); });
            if (nombreDe(v).rfind(L"ORVENDAL_", 0) != 0 && !dada) variables.push_back(v);
        }
        ::FreeEnvironmentStringsW(propio);
    }
    std::stable_sort(variables.begin(), variables.end(),
                     [](const std::wstring& a, const std::wstring& b) { return nombreDe(a) < nombreDe(b); });
    // Each entry ends in a null and one more closes the block: A=1 and B=2 become "A=1\0B=2\0\0".
    std::wstring bloque;
    for (const auto& v : variables) bloque.append(v).push_back(L'\0');
    bloque.push_back(L'\0');
    return bloque;
}

// In KiB, rounded down, or 0 if the query fails. It still works after the process has ended, as
// long as its handle is open.
long picoDeMemoria(HANDLE h) {
    PROCESS_MEMORY_COUNTERS m{};
    if (!::GetProcessMemoryInfo(h, &m, sizeof m)) return 0;
    return static_cast<long>(m.PeakWorkingSetSize / 1024);
}

}  // namespace

// A failure throws nothing: the reason goes to fallo_ and no process is registered, so callers
// check fallo() first.
Proceso::Proceso(Arranque arranque) {
    if (arranque.argv.empty()) {
        fallo_ = "no hay programa que iniciar";
        return;
    }
    SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
    HANDLE entrada = INVALID_HANDLE_VALUE;
    // Owns the parent's copy of the input handle and closes it when the constructor returns; the
    // child keeps its inherited one.
    Descriptor entradaGuardada;
    if (arranque.entrada) {
        entrada = temporalHeredable();
        entradaGuardada = comoDescriptor(entrada);
        if (!entradaGuardada || !escribirTodo(entrada, *arranque.entrada)) {
            fallo_ = "entrada: " + ultimoError();
            return;
        }
    } else {
        // With no input given, the child reads end of file at once instead of waiting on the
        // test's own input.
        entrada =
            ::CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &sa, OPEN_EXISTING, 0, nullptr);
        entradaGuardada = comoDescriptor(entrada);
    }
    Descriptor salidaArchivo, erroresArchivo;
    // Output sent to a named file is held only until the constructor returns; a temporary one goes
    // into the member, to be read later.
    auto destino = [&](const std::optional<std::filesystem::path>& archivo, Descriptor& guardado,
                       Descriptor& abierto) -> HANDLE {
        if (archivo) {
            HANDLE h = ::CreateFileW(archivo->wstring().c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &sa,
                                     CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
            abierto = comoDescriptor(h);
            return h;
        }
        HANDLE h = temporalHeredable();
        guardado = comoDescriptor(h);
        return h;
    };
    HANDLE salida = destino(arranque.salida, salida_, salidaArchivo);
    HANDLE errores = destino(arranque.errores, errores_, erroresArchivo);
    if (salida == INVALID_HANDLE_VALUE || errores == INVALID_HANDLE_VALUE) {
        fallo_ = "salida: " + ultimoError();
        return;
    }

    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = entrada;
    si.hStdOutput = salida;
    si.hStdError = errores;
    // Kept in a modifiable string because CreateProcessW may write into the command line it
    // receives.
    std::wstring linea = ancho(lineaComandoWindows(arranque.argv));
    std::wstring entorno = bloqueEntorno(arranque.entorno);
    std::wstring directorio = arranque.directorio.wstring();
    PROCESS_INFORMATION pi{};
    if (!::CreateProcessW(nullptr, linea.data(), nullptr, nullptr, TRUE, CREATE_UNICODE_ENVIRONMENT | CREATE_NO_WINDOW,
                          entorno.data(), directorio.empty() ? nullptr : directorio.c_str(), &si, &pi)) {
        fallo_ = "no se pudo iniciar " + arranque.argv[0] + ": " + ultimoError();
        return;
    }
    ::CloseHandle(pi.hThread);
    pid_ = static_cast<pid_t>(pi.dwProcessId);
    std::lock_guard l(abiertos().cerrojo);
    // The open handle also keeps Windows from giving this id to another process, so the id is a
    // sound key.
    abiertos().procesos[pid_] = pi.hProcess;
    abiertos().matados[pid_] = false;
}

Proceso::~Proceso() { terminar(); }

Proceso::Proceso(Proceso&& otro) noexcept
    : pid_(std::exchange(otro.pid_, -1)),
      estado_(otro.estado_),
      memoria_(otro.memoria_),
      salida_(std::move(otro.salida_)),
      errores_(std::move(otro.errores_)),
      fallo_(std::move(otro.fallo_)) {}

// The process held so far is ended first, or its entry would stay in the table with nobody to reap
// it. The self-assignment check keeps an object from killing its own program.
Proceso& Proceso::operator=(Proceso&& otro) noexcept {
    if (this != &otro) {
        terminar();
        pid_ = std::exchange(otro.pid_, -1);
        estado_ = otro.estado_;
        memoria_ = otro.memoria_;
        salida_ = std::move(otro.salida_);
        errores_ = std::move(otro.errores_);
        fallo_ = std::move(otro.fallo_);
    }
    return *this;
}

// Waiting after the kill is what closes the handle and clears the table entry.
void Proceso::terminar() {
    if (pid_ > 0) {
        matar(9);
        esperar();
    }
}

// Blocks without a time limit. A program that exits with 3 gives 3; a killed one, or one whose
// status can't be read, gives -1.
int Proceso::esperar() {
    if (pid_ <= 0) return estado_;
    HANDLE h = manejador(pid_);
    DWORD codigo = 0;
    bool salio = h && ::WaitForSingleObject(h, INFINITE) == WAIT_OBJECT_0 && ::GetExitCodeProcess(h, &codigo);
    if (h) memoria_ = std::max(memoria_, picoDeMemoria(h));
    bool matado = false;
    {
        // Read after the wait, so a kill made meanwhile is seen. The entry goes before the handle
        // is closed, while the id can't yet belong to a newer process.
        std::lock_guard l(abiertos().cerrojo);
        matado = abiertos().matados[pid_];
        abiertos().procesos.erase(pid_);
        abiertos().matados.erase(pid_);
    }
    if (h) ::CloseHandle(h);
    pid_ = -1;
    estado_ = salio && !matado ? static_cast<int>(codigo) : -1;
    return estado_;
}

// Windows has no signals: any of them ends the program at once, as SIGKILL would.
void Proceso::matar(int) {
    if (pid_ <= 0) return;
    HANDLE h = manejador(pid_);
    if (!h) return;
    {
        // Marked before the process is ended, so that whoever wakes from waiting on it already
        // finds the mark.
        std::lock_guard l(abiertos().cerrojo);
        abiertos().matados[pid_] = true;
    }
    ::TerminateProcess(h, 1);
}

// Empty when the output was sent to a named file, since salida_ then holds no descriptor.
std::string Proceso::salida() const { return leerTodo(salida_); }

std::string Proceso::errores() const { return leerTodo(errores_); }

Ejecucion ejecutar(Arranque arranque) {
    Proceso p(std::move(arranque));
    // A program that never started looks like a failed run: status -1, with the reason in place of
    // its error output.
    if (!p.fallo().empty()) return {-1, "", p.fallo()};
    int estado = p.esperar();
    return {estado, p.salida(), p.errores()};
}

Ejecucion ejecutar(std::vector<std::string> argv, std::vector<std::string> entorno,
                   std::optional<std::string> entrada) {
    return ejecutar(Arranque{.argv = std::move(argv), .entorno = std::move(entorno), .entrada = std::move(entrada)});
}

}  // namespace orvendal::pruebas
