/*
 * Linux side of the zip code: a UTF-8 locale held for a scope, and the file calls made through
 * libarchive.
 */
#include <locale.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "plataforma/ZipNativo.h"

namespace orvendal::zip {

LocaleUtf8::LocaleUtf8() {
    locale_t propio = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
    if (!propio) return;
    propio_ = propio;
    // Changes this thread alone, so the object must be destroyed on the thread that made it.
    anterior_ = ::uselocale(propio);
}

LocaleUtf8::~LocaleUtf8() {
    if (!propio_) return;
    ::uselocale(static_cast<locale_t>(anterior_));
    ::freelocale(static_cast<locale_t>(propio_));
}

Resultado<> describir(archive_entry* e, const std::filesystem::path& origen) {
    struct stat st {};
    // Follows symbolic links, so the entry describes the target.
    if (::stat(origen.c_str(), &st) != 0) return Fallo{origen.string(), std::strerror(errno)};
    archive_entry_copy_stat(e, &st);
    return {};
}

int abrirParaLeer(archive* a, const std::filesystem::path& ruta) {
    return archive_read_open_filename(a, ruta.c_str(), 64 * 1024);
}

}  // namespace orvendal::zip
