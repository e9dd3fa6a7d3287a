/*
 * Converts between UTF-8 and UTF-16, turns Windows errors into text or errno values, and closes
 * handles through their owner.
 */
#include "plataforma/windows/Ancho.h"

#include <cerrno>

namespace orvendal::windows {

std::wstring ancho(std::string_view utf8) {
    if (utf8.empty()) return {};
    // The first call just measures. As the length is passed explicitly, no terminator is counted,
    // and texto gets exactly n units.
    const int n = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring texto(static_cast<std::size_t>(n), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), texto.data(), n);
    return texto;
}

std::string estrecho(std::wstring_view utf16) {
    if (utf16.empty()) return {};
    const int n =
        ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), nullptr, 0, nullptr, nullptr);
    std::string texto(static_cast<std::size_t>(n), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), texto.data(), n, nullptr, nullptr);
    return texto;
}

// The system allocates the text, so it is released with LocalFree after the copy. A code without a
// text becomes, for example, error 12345.
std::string mensajeSistema(DWORD error) {
    wchar_t* texto = nullptr;
    const DWORD n =
        ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                         nullptr, error, 0, reinterpret_cast<wchar_t*>(&texto), 0, nullptr);
    std::string mensaje = n ? estrecho(std::wstring_view(texto, n)) : "error " + std::to_string(error);
    if (texto) ::LocalFree(texto);
    // System messages end in a line break, which would split the caller's line.
    while (!mensaje.empty() && (mensaje.back() == '\n' || mensaje.back() == '\r' || mensaje.back() == ' '))
        mensaje.pop_back();
    return mensaje;
}

// Lets shared code test errno values on Windows too. Several codes fall on one value: a file in
// use by another program gives EACCES, like a denied permission. Unlisted codes become EIO.
int errnoDe(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_DRIVE:
        case ERROR_BAD_NETPATH:
        case ERROR_BAD_PATHNAME:
            return ENOENT;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            return EEXIST;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_WRITE_PROTECT:
            return EACCES;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return ENOSPC;
        case ERROR_FILENAME_EXCED_RANGE:
            return ENAMETOOLONG;
        case ERROR_DIRECTORY:
            return ENOTDIR;
        case ERROR_INVALID_PARAMETER:
        case ERROR_INVALID_NAME:
            return EINVAL;
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_OUTOFMEMORY:
            return ENOMEM;
        default:
            return EIO;
    }
}

// Closes its own handle before taking the other, and empties the source so that the handle is
// closed once. The self check keeps it from closing what it is about to take.
Manejador& Manejador::operator=(Manejador&& otro) noexcept {
    if (this != &otro) {
        cerrar();
        h_ = otro.h_;
        otro.h_ = nullptr;
    }
    return *this;
}

void Manejador::cerrar() {
    if (h_) ::CloseHandle(h_);
    // Cleared so that a second call does nothing.
    h_ = nullptr;
}

}  // namespace orvendal::windows
