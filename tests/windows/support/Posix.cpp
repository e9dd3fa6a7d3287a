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
    return ::_wputenv_s(ancho(nombre).c_str(), ancho(valor).c_str()) == 0 ? 0 : -1;
}

extern "C" int unsetenv(const char* nombre) { return ::_wputenv_s(ancho(nombre).c_str(), L"") == 0 ? 0 : -1; }
