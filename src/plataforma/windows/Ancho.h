#pragma once

// UTF-8 to and from the UTF-16 the Windows API speaks, and its errors as text. Internal to
// src/plataforma's Windows files.

#include <windows.h>

#include <string>
#include <string_view>

namespace orvendal::windows {

std::wstring ancho(std::string_view utf8);
std::string estrecho(std::wstring_view utf16);
// The system's message for a GetLastError() value, in UTF-8, without its final line break.
std::string mensajeSistema(DWORD error);
// The errno value nearest to a GetLastError() value (EIO when none is near).
int errnoDe(DWORD error);

// Owns a HANDLE; closes it when it goes.
class Manejador {
  public:
    Manejador() = default;
    explicit Manejador(HANDLE h) : h_(h == INVALID_HANDLE_VALUE ? nullptr : h) {}
    Manejador(Manejador&& otro) noexcept : h_(otro.h_) { otro.h_ = nullptr; }
    Manejador& operator=(Manejador&& otro) noexcept;
    Manejador(const Manejador&) = delete;
    Manejador& operator=(const Manejador&) = delete;
    ~Manejador() { cerrar(); }
    HANDLE get() const { return h_; }
    explicit operator bool() const { return h_ != nullptr; }
    HANDLE soltar() {
        HANDLE h = h_;
        h_ = nullptr;
        return h;
    }
    void cerrar();

  private:
    HANDLE h_ = nullptr;
};

}  // namespace orvendal::windows
