#include "plataforma/Carpetas.h"

#include <shlobj.h>

#include <string>

#include "plataforma/windows/Ancho.h"

namespace orvendal {
namespace {

namespace fs = std::filesystem;

// The variable as the system holds it (UTF-16, never through the ANSI code page) when it names an
// absolute folder; else the shell's known folder, which is where the variable points by default.
fs::path carpetaConocida(const wchar_t* variable, REFKNOWNFOLDERID conocida) {
    const DWORD n = ::GetEnvironmentVariableW(variable, nullptr, 0);
    if (n > 1) {
        std::wstring valor(n, L'\0');
        valor.resize(::GetEnvironmentVariableW(variable, valor.data(), n));
        fs::path carpeta(valor);
        if (carpeta.is_absolute()) return carpeta;
    }
    PWSTR ruta = nullptr;
    fs::path carpeta;
    if (SUCCEEDED(::SHGetKnownFolderPath(conocida, KF_FLAG_DEFAULT, nullptr, &ruta))) carpeta = fs::path(ruta);
    ::CoTaskMemFree(ruta);
    return carpeta;
}

}  // namespace

fs::path archivoPredeterminado() { return fs::path(L"C:\\Orvendal"); }

const char* textoArchivoPredeterminado() { return "C:\\Orvendal"; }

fs::path carpetaAjustesUsuario() {
    fs::path carpeta = carpetaConocida(L"APPDATA", FOLDERID_RoamingAppData);
    return carpeta.empty() ? fs::path(L".") : carpeta;
}

std::vector<fs::path> carpetasAjustesSistema() {
    fs::path carpeta = carpetaConocida(L"PROGRAMDATA", FOLDERID_ProgramData);
    return {carpeta.empty() ? fs::path(L"C:\\ProgramData") : carpeta};
}

}  // namespace orvendal
