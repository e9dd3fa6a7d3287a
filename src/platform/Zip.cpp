/*
 * Writes and reads zip archives through libarchive. An EscritorZip is opened by crear, given its
 * files one by one with agregar and finished by cerrar; its bytes go to an ArchivoTemporal, so the
 * target appears only when cerrar confirms it. leerZip walks an archive in order and hands the
 * whole contents of each regular file to a callback.
 */
#include "platform/Zip.h"

#include <archive.h>
#include <archive_entry.h>
#include <locale.h>
#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>

namespace orvendal::zip {
namespace {

namespace fs = std::filesystem;

std::string motivo(archive* a) {
    const char* m = archive_error_string(a);
    return m ? m : "error de libarchive";
}

// Called by libarchive for its output; datos is the ArchivoTemporal registered in crear, and -1
// reports a failed write.
la_ssize_t escribirEnTemporal(archive*, void* datos, const void* bytes, std::size_t n) {
    auto* temporal = static_cast<archivos::ArchivoTemporal*>(datos);
    if (!temporal->escribir(std::string_view(static_cast<const char*>(bytes), n))) return -1;
    return static_cast<la_ssize_t>(n);
}

// libarchive converts names to the locale's character set and gives none that does not fit
// (any accent under the C locale): names are read under a UTF-8 locale, on this thread only.
class LocaleUtf8 {
  public:
    // When the locale cannot be made, the thread keeps the one it has and the destructor does
    // nothing.
    LocaleUtf8() : propio_(::newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr)) {
        if (propio_) anterior_ = ::uselocale(propio_);
    }
    ~LocaleUtf8() {
        // The thread goes back to its previous locale first, since one in use must not be freed.
        if (!propio_) return;
        ::uselocale(anterior_);
        ::freelocale(propio_);
    }
    LocaleUtf8(const LocaleUtf8&) = delete;
    LocaleUtf8& operator=(const LocaleUtf8&) = delete;

  private:
    locale_t propio_;
    locale_t anterior_ = nullptr;
};

// Owns one libarchive entry, so that every early return in agregar frees it.
struct Entrada {
    archive_entry* e = archive_entry_new();
    ~Entrada() { archive_entry_free(e); }
    Entrada() = default;
    Entrada(const Entrada&) = delete;
    Entrada& operator=(const Entrada&) = delete;
};

}  // namespace

void EscritorZip::Liberar::operator()(archive* a) const { archive_write_free(a); }

EscritorZip::EscritorZip(fs::path destino, std::unique_ptr<archivos::ArchivoTemporal> temporal)
    : destino_(std::move(destino)), temporal_(std::move(temporal)), zip_(archive_write_new()) {}
EscritorZip::EscritorZip(EscritorZip&&) noexcept = default;
EscritorZip& EscritorZip::operator=(EscritorZip&&) noexcept = default;
EscritorZip::~EscritorZip() = default;

Resultado<EscritorZip> EscritorZip::crear(const fs::path& destino) {
    EscritorZip z(destino, std::make_unique<archivos::ArchivoTemporal>(destino));
    // Fails here when the temporary file could not be made.
    if (auto r = z.temporal_->escribir({}); !r) return r.error();
    archive* a = z.zip_.get();
    archive_write_set_format_zip(a);
    // Names go as UTF-8 whatever the locale, flagged as such.
    archive_write_set_options(a, "hdrcharset=UTF-8");
    // Keeps libarchive from padding the last block after the end of the archive.
    archive_write_set_bytes_in_last_block(a, 1);
    // libarchive keeps this raw pointer. It stays valid when z is moved, because the move passes
    // on the unique_ptr and leaves the ArchivoTemporal at its address.
    if (archive_write_open(a, z.temporal_.get(), nullptr, escribirEnTemporal, nullptr) != ARCHIVE_OK)
        return Fallo{destino.string(), motivo(a)};
    return z;
}

Resultado<> EscritorZip::agregar(const std::string& nombre, const fs::path& origen) {
    struct stat st {};
    if (::stat(origen.c_str(), &st) != 0) return Fallo{origen.string(), std::strerror(errno)};
    std::ifstream entrada(origen, std::ios::binary);
    if (!entrada) return Fallo{origen.string(), std::strerror(errno)};
    Entrada e;
    archive_entry_update_pathname_utf8(e.e, nombre.c_str());
    // Gives the entry its size, time and mode, which the header needs before any data.
    archive_entry_copy_stat(e.e, &st);
    archive* a = zip_.get();
    // At ARCHIVE_WARN the header was still written; only lower codes are failures.
    if (archive_write_header(a, e.e) < ARCHIVE_WARN) return Fallo{destino_.string(), motivo(a)};
    std::array<char, 64 * 1024> bloque;
    while (entrada) {
        entrada.read(bloque.data(), bloque.size());
        const auto n = entrada.gcount();
        // The last read is usually short and sets the stream's fail state, yet its bytes count: a
        // file of 100000 bytes comes as 65536 and then 34464.
        if (n <= 0) break;
        if (archive_write_data(a, bloque.data(), static_cast<std::size_t>(n)) < 0)
            return Fallo{destino_.string(), motivo(a)};
    }
    // Reaching the end sets eof and fail but not bad, which is left for real read errors.
    if (entrada.bad()) return Fallo{origen.string(), "no se pudo leer"};
    return {};
}

Resultado<> EscritorZip::cerrar() {
    archive* a = zip_.get();
    // Closing writes the zip's central directory into the temporary file, so it must come before
    // confirmar.
    if (archive_write_close(a) != ARCHIVE_OK) return Fallo{destino_.string(), motivo(a)};
    return temporal_->confirmar();
}

Resultado<> leerZip(const fs::path& ruta,
                    const std::function<void(const EntradaZip& entrada, std::string_view bytes)>& cadaArchivo) {
    // Must stay alive through the loop, where the names are converted.
    const LocaleUtf8 utf8;
    std::unique_ptr<archive, decltype(&archive_read_free)> a(archive_read_new(), archive_read_free);
    archive_read_support_format_zip(a.get());
    if (archive_read_open_filename(a.get(), ruta.c_str(), 64 * 1024) != ARCHIVE_OK)
        return Fallo{ruta.string(), motivo(a.get())};
    std::string bytes;
    std::array<char, 64 * 1024> bloque;
    while (true) {
        archive_entry* e = nullptr;
        const int r = archive_read_next_header(a.get(), &e);
        if (r == ARCHIVE_EOF) break;
        if (r < ARCHIVE_WARN) return Fallo{ruta.string(), motivo(a.get())};
        // Folders and links are passed over; the next header call skips any data they have.
        if (archive_entry_filetype(e) != AE_IFREG) continue;
        EntradaZip entrada;
        const char* utf8 = archive_entry_pathname_utf8(e);
        // A name that cannot be given as UTF-8 falls back to the form libarchive has, and then to
        // an empty one.
        const char* nombre = utf8 ? utf8 : archive_entry_pathname(e);
        entrada.nombre = nombre ? nombre : "";
        entrada.modificado = archive_entry_mtime(e);
        bytes.clear();
        while (true) {
            const la_ssize_t n = archive_read_data(a.get(), bloque.data(), bloque.size());
            if (n < 0) return Fallo{ruta.string() + ": " + entrada.nombre, motivo(a.get())};
            if (n == 0) break;
            bytes.append(bloque.data(), static_cast<std::size_t>(n));
        }
        // The buffer is reused for the next file, so the callback must copy whatever it wants to
        // keep.
        cadaArchivo(entrada, bytes);
    }
    return {};
}

}  // namespace orvendal::zip
