/*
 * Describes a file on disk as a libarchive entry and opens archives for reading, using wide paths
 * so that names need no conversion to a code page.
 */
#include <windows.h>

#include "plataforma/Rutas.h"
#include "plataforma/ZipNativo.h"
#include "plataforma/windows/Ancho.h"

namespace orvendal::zip {

// Nothing to set up or restore here.
LocaleUtf8::LocaleUtf8() = default;
LocaleUtf8::~LocaleUtf8() = default;

Resultado<> describir(archive_entry* e, const std::filesystem::path& origen) {
    WIN32_FILE_ATTRIBUTE_DATA datos{};
    if (!::GetFileAttributesExW(origen.c_str(), GetFileExInfoStandard, &datos))
        return Fallo{utf8DeRuta(origen), windows::mensajeSistema(::GetLastError())};
    ULARGE_INTEGER cuando{};
    cuando.LowPart = datos.ftLastWriteTime.dwLowDateTime;
    cuando.HighPart = datos.ftLastWriteTime.dwHighDateTime;
    // 100 ns steps since 1601; the Unix epoch is 11644473600 s later.
    const long long desdeEpoca = static_cast<long long>(cuando.QuadPart) - 116444736000000000LL;
    // The type is set without looking at the attributes, so origen must be a file, not a folder.
    archive_entry_set_filetype(e, AE_IFREG);
    archive_entry_set_perm(e, (datos.dwFileAttributes & FILE_ATTRIBUTE_READONLY) ? 0444 : 0644);
    archive_entry_set_size(e, static_cast<la_int64_t>(datos.nFileSizeHigh) << 32 | datos.nFileSizeLow);
    // Split into whole seconds and nanoseconds: 15000000 steps give 1 s and 5000000 * 100 =
    // 500000000 ns.
    archive_entry_set_mtime(e, desdeEpoca / 10000000, static_cast<long>(desdeEpoca % 10000000) * 100);
    return {};
}

int abrirParaLeer(archive* a, const std::filesystem::path& ruta) {
    return archive_read_open_filename_w(a, ruta.c_str(), 64 * 1024);
}

}  // namespace orvendal::zip
