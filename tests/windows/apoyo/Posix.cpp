#include "Posix.h"

#include <windows.h>

#include <cstring>
#include <random>
#include <string>

namespace {

std::wstring ancho(const char* utf8) {
    int n = ::MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
    std::wstring w(n > 0 ? static_cast<std::size_t>(n) : 1, L'\0');
    if (n > 0) ::MultiByteToWideChar(CP_UTF8, 0, utf8, -1, w.data(), n);
    w.resize(std::wcslen(w.c_str()));
    return w;
}

}  // namespace

extern "C" char* mkdtemp(char* plantilla) {
    std::size_t largo = std::strlen(plantilla);
    if (largo < 6 || std::strcmp(plantilla + largo - 6, "XXXXXX") != 0) return nullptr;
    static const char letras[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device azar;
    for (int intento = 0; intento < 100; ++intento) {
        for (std::size_t i = largo - 6; i < largo; ++i) plantilla[i] = letras[azar() % (sizeof letras - 1)];
        if (::CreateDirectoryW(ancho(plantilla).c_str(), nullptr)) return plantilla;
        if (::GetLastError() != ERROR_ALREADY_EXISTS) return nullptr;
    }
    return nullptr;
}

extern "C" int setenv(const char* nombre, const char* valor, int sobrescribir) {
    if (!sobrescribir && ::getenv(nombre)) return 0;
    const std::wstring n = ancho(nombre), v = ancho(valor);
    if (!v.empty()) return ::_wputenv_s(n.c_str(), v.c_str()) == 0 ? 0 : -1;
    // The C runtime takes an empty value as a removal: only the system's copy holds one, as a
    // program started with "NAME=" in its environment block has it.
    ::_wputenv_s(n.c_str(), L"");
    return ::SetEnvironmentVariableW(n.c_str(), L"") ? 0 : -1;
}

extern "C" int unsetenv(const char* nombre) {
    const std::wstring n = ancho(nombre);
    const bool quitada = ::_wputenv_s(n.c_str(), L"") == 0;
    // The system's copy too, which holds what the C runtime's cannot (an empty value).
    ::SetEnvironmentVariableW(n.c_str(), nullptr);
    return quitada ? 0 : -1;
}
