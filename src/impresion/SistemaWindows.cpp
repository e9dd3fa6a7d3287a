/*
 * Carries out the printing interface on Windows through the spooler and the shell. Printer names
 * leave the spooler as UTF-16 and are handed on as UTF-8; a name coming back in is widened again
 * before it reaches a system call. Printing runs the program registered for the page's file type
 * and waits for it within a limit, so one send covers one page. Nothing is remembered between
 * calls: the default printer is looked up afresh each time.
 */
#include <windows.h>
// After windows.h, which they need.
#include <shellapi.h>
#include <winspool.h>

#include "impresion/SistemaImpresion.h"
#include "plataforma/Rutas.h"

namespace orvendal {
namespace {

// The first conversion only measures and the second fills a string of that size. Empty text
// returns early because the API treats a length of zero as an error.
std::string utf8(std::wstring_view texto) {
    if (texto.empty()) return {};
    const int n =
        ::WideCharToMultiByte(CP_UTF8, 0, texto.data(), static_cast<int>(texto.size()), nullptr, 0, nullptr, nullptr);
    std::string salida(static_cast<std::size_t>(n), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, texto.data(), static_cast<int>(texto.size()), salida.data(), n, nullptr, nullptr);
    return salida;
}

std::wstring ancho(const std::string& texto) { return rutaDesdeUtf8(texto).wstring(); }

// The system allocates the text, so it has to be released with LocalFree after it is copied. A
// code with no message gives "error 1234"; system messages end in a line break, which is trimmed
// so the text can sit inside a sentence.
std::string mensaje(DWORD error) {
    wchar_t* texto = nullptr;
    const DWORD n =
        ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                         nullptr, error, 0, reinterpret_cast<wchar_t*>(&texto), 0, nullptr);
    std::string m = n ? utf8(std::wstring_view(texto, n)) : "error " + std::to_string(error);
    if (texto) ::LocalFree(texto);
    while (!m.empty() && (m.back() == '\n' || m.back() == '\r' || m.back() == ' ')) m.pop_back();
    return m;
}

// Gives an empty string when there is no default printer. The length reported by the system counts
// the terminating null, which is cut off at the end; left in, comparisons with other names would
// fail.
std::wstring predeterminada() {
    DWORD n = 0;
    ::GetDefaultPrinterW(nullptr, &n);
    std::wstring nombre(n, L'\0');
    if (n == 0 || !::GetDefaultPrinterW(nombre.data(), &n)) return {};
    nombre.resize(n > 0 ? n - 1 : 0);
    return nombre;
}

// How long one page may keep the program that prints it before the next is handed on.
constexpr DWORD kEsperaPorPagina = 120000;

// The printers Windows knows (local and connected), and a page printed through the shell: its
// "print" verb on the default printer, its "printto" verb on another. The program the verb runs
// is waited for, when the shell says which, so that pages reach the printer in class order.
class SistemaWindows final : public SistemaImpresion {
  public:
    Resultado<std::vector<DestinoImpresion>> destinos() override {
        DWORD bytes = 0, n = 0;
        const DWORD tipos = PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS;
        ::EnumPrintersW(tipos, nullptr, 4, nullptr, 0, &bytes, &n);
        // The first enumeration only reported the size needed. The structures and the strings they
        // point to both live in this buffer, so it must outlast the loop that copies the names
        // out.
        std::vector<BYTE> lista(bytes);
        if (bytes > 0 && !::EnumPrintersW(tipos, nullptr, 4, lista.data(), bytes, &bytes, &n))
            return Fallo{"impresoras", mensaje(::GetLastError())};
        const std::wstring defecto = predeterminada();
        std::vector<DestinoImpresion> destinos;
        const auto* info = reinterpret_cast<const PRINTER_INFO_4W*>(lista.data());
        for (DWORD i = 0; i < n && bytes > 0; ++i)
            destinos.push_back({utf8(info[i].pPrinterName), "", defecto == info[i].pPrinterName});
        return destinos;
    }

    std::optional<Papel> papelPredeterminado(const std::string& destino) override {
        std::wstring nombre = ancho(destino);
        HANDLE impresora = nullptr;
        if (!::OpenPrinterW(nombre.data(), &impresora, nullptr)) return std::nullopt;
        std::optional<Papel> papel;
        // A zero mode asks for the size of the settings, which varies because drivers append
        // private data to DEVMODEW.
        const LONG largo = ::DocumentPropertiesW(nullptr, impresora, nombre.data(), nullptr, nullptr, 0);
        if (largo > 0) {
            std::vector<BYTE> datos(static_cast<std::size_t>(largo));
            auto* modo = reinterpret_cast<DEVMODEW*>(datos.data());
            if (::DocumentPropertiesW(nullptr, impresora, nombre.data(), modo, nullptr, DM_OUT_BUFFER) == IDOK) {
                // dmFields tells which members the driver filled in; the others must not be read
                // as settings.
                if (modo->dmFields & DM_PAPERSIZE) {
                    if (modo->dmPaperSize == DMPAPER_LETTER) papel = kCarta;
                    if (modo->dmPaperSize == DMPAPER_A4) papel = kA4;
                }
                // Tenths of a millimetre, when the paper is given by its size.
                if (!papel && (modo->dmFields & DM_PAPERWIDTH) && (modo->dmFields & DM_PAPERLENGTH) &&
                    modo->dmPaperWidth > 0 && modo->dmPaperLength > 0)
                    papel = papelDeMedidas(modo->dmPaperWidth * 10, modo->dmPaperLength * 10);
            }
        }
        ::ClosePrinter(impresora);
        return papel;
    }

    Resultado<int> enviar(const std::string& destino, const std::filesystem::path& pagina, const std::string& titulo,
                          const Papel&) override {
        const bool otra = !destino.empty() && ancho(destino) != predeterminada();
        const std::wstring archivo = pagina.wstring();
        // Quoted because a printer name may contain spaces and would otherwise split into several
        // arguments.
        const std::wstring parametros = otra ? L"\"" + ancho(destino) + L"\"" : std::wstring();
        SHELLEXECUTEINFOW info{};
        info.cbSize = sizeof info;
        // No error box may block the queue, the launch is completed before the call returns, and
        // the process handle is kept for the wait below.
        info.fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC | SEE_MASK_NOCLOSEPROCESS;
        info.lpVerb = otra ? L"printto" : L"print";
        info.lpFile = archivo.c_str();
        info.lpParameters = otra ? parametros.c_str() : nullptr;
        info.nShow = SW_SHOWMINNOACTIVE;
        if (!::ShellExecuteExW(&info)) {
            const DWORD error = ::GetLastError();
            if (error == ERROR_NO_ASSOCIATION || error == SE_ERR_NOASSOC)
                return Fallo{titulo, std::string("Ningun programa de este equipo imprime paginas .html")
                                         .append(otra ? " en otra impresora que la predeterminada" : "")
                                         .append("; las páginas quedan guardadas")};
            return Fallo{titulo, "No se pudo imprimir: " + mensaje(error)};
        }
        // The shell can succeed without giving a handle, for instance when a running program takes
        // the page; then there is nothing to wait for. A handle received is ours to close.
        if (info.hProcess) {
            ::WaitForSingleObject(info.hProcess, kEsperaPorPagina);
            ::CloseHandle(info.hProcess);
        }
        // The shell reports no job number, so zero stands for a page handed over.
        return 0;
    }

    bool imprimePaginas() const override { return true; }
};

}  // namespace

std::unique_ptr<SistemaImpresion> crearSistemaCups() { return std::make_unique<SistemaWindows>(); }

const char* comoAgregarImpresora() { return "Agregue una en Configuracion > Impresoras y escaneres de Windows"; }

}  // namespace orvendal
