#include "plataforma/Escritorio.h"

#include <windows.h>
// After windows.h, which they need.
#include <objbase.h>
#include <shellapi.h>
#include <shlwapi.h>

#include <cwchar>
#include <filesystem>

#include "plataforma/Procesos.h"
#include "plataforma/Rutas.h"
#include "plataforma/windows/Ancho.h"

namespace orvendal {
namespace {

using windows::ancho;

std::optional<std::string> variable(const wchar_t* nombre) {
    wchar_t valor[4096];
    const DWORD n = ::GetEnvironmentVariableW(nombre, valor, 4096);
    if (n == 0 || n >= 4096) return std::nullopt;
    return windows::estrecho(std::wstring_view(valor, n));
}

// Why a verb found nothing to run it: the one case a person can mend has its own words.
std::string porQue(DWORD error, const std::string& verbo) {
    if (error == ERROR_NO_ASSOCIATION || error == SE_ERR_NOASSOC || error == SE_ERR_ASSOCINCOMPLETE)
        return "Ningun programa de este equipo sabe " + verbo +
               " paginas .html; asocie uno (por ejemplo el navegador) a los archivos .html";
    return "No se pudo " + verbo + " la pagina (" + windows::mensajeSistema(error) + ")";
}

// The shell's verb on a file, not waited for and with no box of its own on failure.
Resultado<> verbo(const wchar_t* accion, const std::string& verboTexto, const std::string& ruta) {
    // Some handlers speak COM; an apartment already there (the window's) is fine too.
    ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    const std::wstring archivo = rutaDesdeUtf8(ruta).make_preferred().wstring();
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
    info.lpVerb = accion;
    info.lpFile = archivo.c_str();
    info.nShow = SW_SHOWNORMAL;
    if (::ShellExecuteExW(&info)) return {};
    return Fallo{ruta, porQue(::GetLastError(), verboTexto)};
}

// Why the shell would open no page: no program associated with its kind of file, or one whose
// program is gone (a browser removed by hand can leave its association behind), which
// ShellExecute reports only as a file not found.
std::optional<Fallo> faltaQuienAbra(const std::string& ruta) {
    std::wstring extension = rutaDesdeUtf8(ruta).extension().wstring();
    if (extension.empty()) extension = L".html";
    // Without ASSOCF_INIT_IGNOREUNKNOWN a kind nobody takes gets the "Unknown" class's "open with".
    const ASSOCF opciones = ASSOCF_INIT_IGNOREUNKNOWN | ASSOCF_NOTRUNCATE;
    auto hay = [&](ASSOCSTR que) {
        DWORD largo = 0;
        const HRESULT r = ::AssocQueryStringW(opciones, que, extension.c_str(), nullptr, nullptr, &largo);
        return r == S_OK || r == S_FALSE;
    };
    std::wstring programa(32768, L'\0');
    DWORD largo = static_cast<DWORD>(programa.size());
    bool sinPrograma = false;
    if (::AssocQueryStringW(opciones, ASSOCSTR_EXECUTABLE, extension.c_str(), nullptr, programa.data(), &largo) ==
        S_OK) {
        programa.resize(std::wcslen(programa.c_str()));
        // Asked of the file itself, not followed: an app execution alias is a link of its own kind.
        if (std::filesystem::path(programa).is_absolute() &&
            ::GetFileAttributesW(programa.c_str()) == INVALID_FILE_ATTRIBUTES) {
            const DWORD error = ::GetLastError();
            sinPrograma = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
        }
    }
    // Packaged applications open through DelegateExecute, with no command of their own.
    if (!sinPrograma && (hay(ASSOCSTR_COMMAND) || hay(ASSOCSTR_DELEGATEEXECUTE))) return std::nullopt;
    const std::string tipo = windows::estrecho(extension);
    return Fallo{ruta, "Ningún programa de este equipo puede abrir las páginas " + tipo +
                           "; instale un navegador web (por ejemplo Microsoft Edge) o asocie uno a los archivos " +
                           tipo};
}

}  // namespace

const char* const kComandoAbrirPredeterminado = "";
const char* const kNavegadoresBuscados = "Microsoft Edge, Chrome o Chromium";

std::optional<std::string> buscarNavegador() {
    if (auto n = variable(L"ORVENDAL_NAVEGADOR"); n && !n->empty()) return buscarPrograma(*n);
    // Edge comes with every Windows 10 and 11; Chrome and Chromium where a person installed them.
    const std::pair<const wchar_t*, const char*> lugares[] = {
        {L"ProgramFiles(x86)", "Microsoft\\Edge\\Application\\msedge.exe"},
        {L"ProgramFiles", "Microsoft\\Edge\\Application\\msedge.exe"},
        {L"ProgramFiles", "Google\\Chrome\\Application\\chrome.exe"},
        {L"ProgramFiles(x86)", "Google\\Chrome\\Application\\chrome.exe"},
        {L"LOCALAPPDATA", "Google\\Chrome\\Application\\chrome.exe"},
        {L"ProgramFiles", "Chromium\\Application\\chrome.exe"},
        {L"LOCALAPPDATA", "Chromium\\Application\\chrome.exe"},
    };
    for (const auto& [carpeta, resto] : lugares) {
        auto base = variable(carpeta);
        if (!base || base->empty()) continue;
        if (auto ruta = buscarPrograma(*base + "\\" + resto)) return ruta;
    }
    for (const char* nombre : {"msedge", "chrome", "chromium"})
        if (auto ruta = buscarPrograma(nombre)) return ruta;
    return std::nullopt;
}

// Without a command of the user's, "open" is the shell's own verb.
EscritorioProgramas::EscritorioProgramas(std::string comandoAbrir) : abrir_(partirComando(comandoAbrir)) {}

Resultado<> EscritorioProgramas::abrir(const std::string& ruta) {
    if (abrir_.empty()) {
        if (auto falta = faltaQuienAbra(ruta)) return *falta;
        return verbo(L"open", "abrir", ruta);
    }
    if (!buscarPrograma(abrir_[0]))
        return Fallo{abrir_[0], "No se encontró el programa para abrir las páginas " + abrir_[0]};
    auto argv = abrir_;
    argv.push_back(ruta);
    return lanzarDesacoplado(argv);
}

}  // namespace orvendal
