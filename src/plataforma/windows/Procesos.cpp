/*
 * Finds programs and starts them on Windows, and builds the environment their processes receive.
 * lanzarDesacoplado shows the whole path: buscarPrograma turns argv[0] into a file, lanzamiento
 * chooses the executable and command line for it, and bloqueEntorno flattens an EntornoHijo, from
 * which the password's variable is left out, into the block CreateProcessW reads. Strings are
 * UTF-8 between these functions and become UTF-16 for the system calls.
 */
#include "plataforma/Procesos.h"

#include <cwchar>
#include <cwctype>
#include <filesystem>

#include "plataforma/LineaComando.h"
#include "plataforma/Rutas.h"
#include "plataforma/windows/Ancho.h"
#include "plataforma/windows/Procesos.h"

namespace orvendal {
namespace {

using windows::ancho;
using windows::estrecho;

// A variable of the process's environment, as the system holds it (UTF-16), in UTF-8.
std::optional<std::string> variable(const wchar_t* nombre) {
    // Asked with no buffer, the call returns the size with the closing null; the second call
    // returns the length without it, and the resize drops the extra character. For "abc", n is 4
    // and escrito is 3.
    const DWORD n = ::GetEnvironmentVariableW(nombre, nullptr, 0);
    if (n == 0) return std::nullopt;
    std::wstring valor(n, L'\0');
    const DWORD escrito = ::GetEnvironmentVariableW(nombre, valor.data(), n);
    valor.resize(escrito);
    return estrecho(valor);
}

// Names are the same in any case on Windows: "orvendal_clave" is the password's variable too.
bool esLaClave(std::string_view variable) {
    const std::string_view clave = kVariableClave;
    // The search for '=' starts at index 1, so an entry such as "=C:=C:\dir" gives the name "=C:"
    // and not an empty one.
    const std::string_view nombre = variable.substr(0, variable.find('=', 1));
    if (nombre.size() != clave.size()) return false;
    for (std::size_t i = 0; i < nombre.size(); ++i) {
        auto a = static_cast<unsigned char>(nombre[i]), b = static_cast<unsigned char>(clave[i]);
        // Only the entry's letters are raised, and only ASCII ones, so kVariableClave must itself
        // be in capitals to match.
        if (a >= 'a' && a <= 'z') a = static_cast<unsigned char>(a - 'a' + 'A');
        if (a != b) return false;
    }
    return true;
}

bool esArchivo(const std::wstring& ruta) {
    const DWORD atributos = ::GetFileAttributesW(ruta.c_str());
    return atributos != INVALID_FILE_ATTRIBUTES && !(atributos & FILE_ATTRIBUTE_DIRECTORY);
}

// `ruta` as it is, else with each extension PATHEXT names when it has none of its own.
std::optional<std::string> conExtension(const std::string& ruta) {
    const std::wstring r = ancho(ruta);
    if (esArchivo(r) && std::filesystem::path(r).has_extension()) return ruta;
    std::string_view extensiones = ".COM;.EXE;.BAT;.CMD";
    const auto pathext = variable(L"PATHEXT");
    // The view points into pathext's own string, which lives until the function returns. An unset
    // or empty PATHEXT leaves the built-in list.
    if (pathext && !pathext->empty()) extensiones = *pathext;
    while (!extensiones.empty()) {
        const auto punto = extensiones.find(';');
        const std::string_view ext = extensiones.substr(0, punto);
        if (!ext.empty() && esArchivo(ancho(ruta + std::string(ext)))) return ruta + std::string(ext);
        if (punto == std::string_view::npos) break;
        extensiones.remove_prefix(punto + 1);
    }
    // A file without an extension is accepted only after the extensions have failed: with both
    // "git" and "git.exe" in a folder, "git.exe" is chosen.
    if (esArchivo(r)) return ruta;
    return std::nullopt;
}

}  // namespace

// A null entorno means this process's own environment; otherwise it is an array ended by a null
// pointer.
EntornoHijo::EntornoHijo(char* const* entorno) {
    if (entorno) {
        for (char* const* e = entorno; *e; ++e)
            if (!esLaClave(*e)) copias_.emplace_back(*e);
    } else if (wchar_t* bloque = ::GetEnvironmentStringsW()) {
        // "NOMBRE=valor\0...\0\0"; the entries of the drives' current folders begin with '='.
        for (const wchar_t* e = bloque; *e; e += std::wcslen(e) + 1) {
            std::string v = estrecho(e);
            if (!esLaClave(v)) copias_.push_back(std::move(v));
        }
        ::FreeEnvironmentStringsW(bloque);
    }
    // The pointers are taken once copias_ has stopped growing, because a reallocation would move
    // the strings and leave earlier pointers dangling. The closing null marks the end of the list.
    for (auto& v : copias_) punteros_.push_back(v.data());
    punteros_.push_back(nullptr);
}

std::vector<std::string> partirComando(std::string_view comando) { return partirComandoWindows(comando); }

bool ejecutaComoRoot() { return false; }

int idProceso() { return static_cast<int>(::GetCurrentProcessId()); }

std::string programaVecino(const std::string& nombre) {
    std::wstring propio(MAX_PATH, L'\0');
    while (true) {
        // A buffer that is too small makes the call return the buffer's whole size, so only n <
        // size is a complete path. The buffer doubles until it fits: 260, 520, 1040.
        const DWORD n = ::GetModuleFileNameW(nullptr, propio.data(), static_cast<DWORD>(propio.size()));
        if (n == 0) return nombre;
        if (n < propio.size()) {
            propio.resize(n);
            break;
        }
        propio.resize(propio.size() * 2);
    }
    return utf8DeRuta(std::filesystem::path(propio).parent_path() / rutaDesdeUtf8(nombre + ".exe"));
}

std::optional<std::string> buscarPrograma(const std::string& nombre) {
    if (nombre.empty()) return std::nullopt;
    // A name with a separator or a drive colon is already a path, so PATH is not consulted. For a
    // bare name, the first folder of PATH that has a match wins.
    if (nombre.find_first_of("/\\:") != std::string::npos) return conExtension(nombre);
    const auto path = variable(L"PATH");
    std::string_view resto = path ? std::string_view(*path) : std::string_view();
    while (!resto.empty()) {
        const auto corte = resto.find(';');
        std::string carpeta(resto.substr(0, corte));
        // A folder of PATH may stand in quotes.
        if (carpeta.size() >= 2 && carpeta.front() == '"' && carpeta.back() == '"')
            carpeta = carpeta.substr(1, carpeta.size() - 2);
        // An empty entry, as in "C:\a;;C:\b", is skipped and does not stand for the current
        // folder.
        if (!carpeta.empty()) {
            if (carpeta.back() != '\\' && carpeta.back() != '/') carpeta += '\\';
            if (auto ruta = conExtension(carpeta + nombre)) return ruta;
        }
        if (corte == std::string_view::npos) break;
        resto.remove_prefix(corte + 1);
    }
    return std::nullopt;
}

// "NOMBRE=valor\0" each, then one more "\0".
std::wstring windows::bloqueEntorno(const EntornoHijo& entorno) {
    std::wstring bloque;
    for (const auto& v : entorno.lista()) {
        bloque += ancho(v);
        bloque += L'\0';
    }
    // The block must end in two nulls. With no variables the loop writes none, so one is added
    // here and the other below.
    if (bloque.empty()) bloque += L'\0';
    bloque += L'\0';
    return bloque;
}

Resultado<windows::Lanzamiento> windows::lanzamiento(const std::string& programa,
                                                     const std::vector<std::string>& argv) {
    std::wstring extension = std::filesystem::path(ancho(programa)).extension().wstring();
    // Lowered for the comparison alone, so that "RUN.BAT" also goes through cmd.exe.
    for (wchar_t& c : extension) c = static_cast<wchar_t>(std::towlower(c));
    if (extension != L".bat" && extension != L".cmd")
        return Lanzamiento{ancho(programa), ancho(lineaComandoWindows(argv))};
    wchar_t sistema[MAX_PATH];
    // cmd.exe is taken by full path from the system folder, so neither PATH nor the environment
    // decides which interpreter runs.
    const UINT n = ::GetSystemDirectoryW(sistema, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return Fallo{argv[0], argv[0] + ": " + mensajeSistema(::GetLastError())};
    const std::wstring interprete = std::wstring(sistema, n) + L"\\cmd.exe";
    std::vector<std::string> conRuta = argv;
    // cmd.exe receives the path that was found in place of the name typed, so it does not search
    // for the batch file again. argv must hold at least one element.
    conRuta[0] = programa;
    auto linea = lineaComandoCmd(estrecho(interprete), conRuta);
    if (!linea) return linea.error();
    return Lanzamiento{interprete, ancho(linea.valor())};
}

Resultado<> lanzarDesacoplado(const std::vector<std::string>& argv) {
    if (argv.empty()) return Fallo{"", "no hay programa que iniciar"};
    const auto programa = buscarPrograma(argv[0]);
    if (!programa) return Fallo{argv[0], argv[0] + ": no est\u00e1 instalado"};
    auto lanzar = windows::lanzamiento(*programa, argv);
    if (!lanzar) return lanzar.error();
    // A reference to a string that can be modified, since CreateProcessW may write in the command
    // line it is given.
    std::wstring& linea = lanzar.valor().linea;
    std::wstring entorno = windows::bloqueEntorno(EntornoHijo());
    STARTUPINFOW inicio{};
    inicio.cb = sizeof inicio;
    PROCESS_INFORMATION proceso{};
    // Detached: no console of ours, no handle of ours, in a group of its own; out of our job when
    // the job lets it go, so that closing the window does not end what it opened.
    DWORD opciones = CREATE_UNICODE_ENVIRONMENT | DETACHED_PROCESS | CREATE_NEW_PROCESS_GROUP;
    const wchar_t* aplicacion = lanzar.valor().programa.c_str();
    BOOL lanzado = ::CreateProcessW(aplicacion, linea.data(), nullptr, nullptr, FALSE,
                                    opciones | CREATE_BREAKAWAY_FROM_JOB, entorno.data(), nullptr, &inicio, &proceso);
    // A job that does not allow breakaway refuses the first call with this error. The second call
    // omits the flag, and the child then stays in the job.
    if (!lanzado && ::GetLastError() == ERROR_ACCESS_DENIED)
        lanzado = ::CreateProcessW(aplicacion, linea.data(), nullptr, nullptr, FALSE, opciones, entorno.data(), nullptr,
                                   &inicio, &proceso);
    if (!lanzado) {
        // Read before the message is built, as later calls could replace the thread's last error.
        const DWORD error = ::GetLastError();
        return Fallo{argv[0], argv[0] + ": no se pudo iniciar (" + windows::mensajeSistema(error) + ")"};
    }
    ::CloseHandle(proceso.hThread);
    ::CloseHandle(proceso.hProcess);
    return {};
}

}  // namespace orvendal
