/*
 * Makes a process speak UTF-8 with its console and environment, and answers questions about its
 * terminal. prepararProceso remakes the arguments, then the C runtime's environment, then gives
 * cout and cerr a SalidaConsola each when they go to a console; text gathers there and becomes
 * UTF-16 as it is handed on. The terminal queries look up the standard handle on every call and
 * keep nothing between calls. leerSinEco changes the console's mode only while it reads, and
 * tomarVariable takes a variable out of the process for good.
 */
#include <windows.h>
// After windows.h, which they need.
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <iostream>
#include <streambuf>

#include "plataforma/Consola.h"
#include "plataforma/windows/Ancho.h"

namespace orvendal::consola {
namespace {

using windows::ancho;
using windows::estrecho;

HANDLE manejadorDe(int fd) {
    return ::GetStdHandle(fd == 0 ? STD_INPUT_HANDLE : fd == 1 ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
}

// GetConsoleMode fails on what is not a console, so its success is the whole test: a stream sent
// to a file, a pipe or NUL gives false.
bool esConsola(HANDLE h) {
    DWORD modo = 0;
    return h && h != INVALID_HANDLE_VALUE && ::GetConsoleMode(h, &modo);
}

// The bytes of a UTF-8 text that end in the middle of a character, kept for the next write.
std::size_t incompletos(std::string_view texto) {
    std::size_t atras = 0;
    while (atras < texto.size() && atras < 4 &&
           (static_cast<unsigned char>(texto[texto.size() - 1 - atras]) & 0xC0) == 0x80)
        ++atras;
    // Empty text, or text of continuation bytes alone, shows no first byte to complete, so nothing
    // is held back.
    if (atras == texto.size()) return 0;
    const auto inicio = static_cast<unsigned char>(texto[texto.size() - 1 - atras]);
    // The first byte tells the character's length. With E2 82 of the three bytes E2 82 AC, atras
    // is 1 and 3 > 2, so 2 bytes wait; with all three, atras is 2 and 3 > 3 fails, so none do.
    const std::size_t largo = inicio >= 0xF0 ? 4 : inicio >= 0xE0 ? 3 : inicio >= 0xC0 ? 2 : 1;
    return largo > atras + 1 ? atras + 1 : 0;
}

// A console's stream: UTF-8 in, UTF-16 out through WriteConsoleW, which shows every character
// whatever the console's code page.
class SalidaConsola final : public std::streambuf {
  public:
    explicit SalidaConsola(HANDLE h) : h_(h) {}

  protected:
    // No put area is ever set, so single characters arrive here and runs of them in xsputn. Both
    // only gather bytes until 4096 are waiting or the stream is flushed.
    int_type overflow(int_type c) override {
        if (c != traits_type::eof()) pendiente_ += static_cast<char>(c);
        if (pendiente_.size() >= 4096) escribir();
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        pendiente_.append(s, static_cast<std::size_t>(n));
        if (pendiente_.size() >= 4096) escribir();
        return n;
    }
    int sync() override {
        escribir();
        return 0;
    }

  private:
    void escribir() {
        const std::size_t resto = incompletos(pendiente_);
        const std::wstring texto = ancho(std::string_view(pendiente_).substr(0, pendiente_.size() - resto));
        // Only the cut character stays, at the front, where the next write completes it. The rest
        // leaves before it is written, so a console that fails cannot make the buffer grow.
        pendiente_.erase(0, pendiente_.size() - resto);
        DWORD escritos = 0;
        // WriteConsoleW may take just part of a long text, so each turn goes on from where the
        // last one ended. A count of zero ends the loop, which would otherwise never advance.
        for (std::size_t hecho = 0; hecho < texto.size(); hecho += escritos)
            if (!::WriteConsoleW(h_, texto.data() + hecho, static_cast<DWORD>(texto.size() - hecho), &escritos,
                                 nullptr) ||
                escritos == 0)
                break;
    }

    HANDLE h_;
    std::string pendiente_;
};

void prepararSalida(int fd, std::ostream& flujo) {
    // Flushed before the mode changes, so that what is already buffered goes out under the mode it
    // was printed in.
    std::fflush(fd == 1 ? stdout : stderr);
    // Anywhere but a console the bytes go as they are: no CR added before each LF.
    ::_setmode(fd, _O_BINARY);
    HANDLE h = manejadorDe(fd);
    if (!esConsola(h)) return;
    DWORD modo = 0;
    ::GetConsoleMode(h, &modo);
    ::SetConsoleMode(h, modo | ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
    // Static because the stream keeps a bare pointer to its buffer after this returns. The index
    // is fd - 1, so fd must be 1 or 2.
    static SalidaConsola salidas[2] = {SalidaConsola(manejadorDe(1)), SalidaConsola(manejadorDe(2))};
    flujo.rdbuf(&salidas[fd - 1]);
}

// getenv reads the C runtime's copy of the environment, made in the ANSI code page: its values
// are made UTF-8. _putenv_s changes the system's copy as well, through the code page; the
// system's copy is then put back as it was, so that started programs get the real values.
void entornoEnUtf8() {
    wchar_t* bloque = ::GetEnvironmentStringsW();
    if (!bloque) return;
    for (const wchar_t* e = bloque; *e; e += std::wcslen(e) + 1) {
        const std::wstring_view variable(e);
        // The search starts at 1 because the system keeps entries such as "=C:=C:\dir", whose name
        // itself begins with an equals sign.
        const auto igual = variable.find(L'=', 1);
        if (igual == std::wstring_view::npos) continue;
        bool ascii = true;
        for (wchar_t c : variable) ascii = ascii && c < 0x80;
        // ASCII reads the same in the code page and in UTF-8, so such a variable is right already.
        if (ascii) continue;
        const std::wstring nombre(variable.substr(0, igual)), valor(variable.substr(igual + 1));
        if (::_putenv_s(estrecho(nombre).c_str(), estrecho(valor).c_str()) == 0)
            ::SetEnvironmentVariableW(nombre.c_str(), valor.c_str());
    }
    ::FreeEnvironmentStringsW(bloque);
}

}  // namespace

Argumentos prepararProceso(int argc, char** argv) {
    std::vector<std::string> argumentos;
    int n = 0;
    // The system's own UTF-16 command line is split again, since argv has already been through the
    // ANSI code page; argv serves only if that fails.
    if (wchar_t** anchos = ::CommandLineToArgvW(::GetCommandLineW(), &n)) {
        for (int i = 0; i < n; ++i) argumentos.push_back(estrecho(anchos[i]));
        ::LocalFree(anchos);
    } else {
        argumentos.assign(argv, argv + argc);
    }
    entornoEnUtf8();
    prepararSalida(1, std::cout);
    prepararSalida(2, std::cerr);
    return Argumentos(std::move(argumentos));
}

bool esTerminal(int fd) { return esConsola(manejadorDe(fd)); }

bool admiteEscapes(int fd) {
    DWORD modo = 0;
    return ::GetConsoleMode(manejadorDe(fd), &modo) && (modo & ENABLE_VIRTUAL_TERMINAL_PROCESSING);
}

std::optional<std::size_t> anchoTerminal(int fd) {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!::GetConsoleScreenBufferInfo(manejadorDe(fd), &info)) return std::nullopt;
    // Both edges belong to the window, hence the 1: Left 0 and Right 119 make 120 columns.
    return static_cast<std::size_t>(info.srWindow.Right - info.srWindow.Left + 1);
}

std::optional<std::string> leerSinEco() {
    HANDLE h = manejadorDe(0);
    DWORD antes = 0;
    if (!::GetConsoleMode(h, &antes)) return std::nullopt;
    ::SetConsoleMode(h, (antes | ENABLE_LINE_INPUT | ENABLE_PROCESSED_INPUT) & ~static_cast<DWORD>(ENABLE_ECHO_INPUT));
    std::wstring linea;
    bool leida = false;
    wchar_t bloque[256];
    DWORD n = 0;
    while (::ReadConsoleW(h, bloque, 256, &n, nullptr) && n > 0) {
        leida = true;
        linea.append(bloque, n);
        if (linea.back() == L'\n') break;
    }
    ::SetConsoleMode(h, antes);
    // An empty line still counts as read and gives an empty string; nullopt means no console, or a
    // read that gave nothing at all.
    if (!leida) return std::nullopt;
    while (!linea.empty() && (linea.back() == L'\n' || linea.back() == L'\r')) linea.pop_back();
    std::string texto = estrecho(linea);
    ::SecureZeroMemory(linea.data(), linea.size() * sizeof(wchar_t));
    ::SecureZeroMemory(bloque, sizeof bloque);
    return texto;
}

std::optional<std::string> tomarVariable(const char* nombre) {
    const std::wstring ancho_ = ancho(nombre);
    const DWORD n = ::GetEnvironmentVariableW(ancho_.c_str(), nullptr, 0);
    if (n == 0 && ::GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
    // The first call counts the final null and the second does not: "abc" gives n = 4, and then
    // the string is cut to 3.
    std::wstring valor(n, L'\0');
    valor.resize(::GetEnvironmentVariableW(ancho_.c_str(), valor.data(), n));
    std::string leido = estrecho(valor);
    ::SecureZeroMemory(valor.data(), valor.size() * sizeof(wchar_t));
    // The runtime's copy is overwritten in place while getenv can still find it, before the
    // variable is removed.
    if (char* copia = std::getenv(nombre)) ::SecureZeroMemory(copia, std::strlen(copia));
    // Removes it from the C runtime's copy and the system's.
    ::_putenv_s(nombre, "");
    ::SetEnvironmentVariableW(ancho_.c_str(), nullptr);
    return leido;
}

}  // namespace orvendal::consola
