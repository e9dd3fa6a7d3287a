/*
 * Writes and reads zip files through libarchive. Writing goes from crear() through agregar() for
 * each file to cerrar(): libarchive hands its output to a callback, which passes it to the
 * temporary file, and only cerrar() puts that in the target's place. Reading walks the entries in
 * order and hands each regular file, whole in memory, to the caller's function. Failures come back
 * as a Fallo, with libarchive's own reason where it gives one.
 */
#include "plataforma/Zip.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>

#include "plataforma/Rutas.h"
#include "plataforma/ZipNativo.h"

namespace orvendal::zip {
namespace {

namespace fs = std::filesystem;

std::string motivo(archive* a) {
    const char* m = archive_error_string(a);
    return m ? m : "error de libarchive";
}

// Returning -1 tells libarchive that the write failed, and the archive call that was writing then
// fails in its turn.
la_ssize_t escribirEnTemporal(archive*, void* datos, const void* bytes, std::size_t n) {
    auto* temporal = static_cast<archivos::ArchivoTemporal*>(datos);
    if (!temporal->escribir(std::string_view(static_cast<const char*>(bytes), n))) return -1;
    return static_cast<la_ssize_t>(n);
}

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
// Members go in reverse order, so zip_ is freed before temporal_: freeing an archive still open
// closes it, which can write through the callback once more.
EscritorZip::~EscritorZip() = default;

Resultado<EscritorZip> EscritorZip::crear(const fs::path& destino) {
    EscritorZip z(destino, std::make_unique<archivos::ArchivoTemporal>(destino));
    // Fails here when the temporary file could not be made.
    if (auto r = z.temporal_->escribir({}); !r) return r.error();
    archive* a = z.zip_.get();
    archive_write_set_format_zip(a);
    // Names go as UTF-8 whatever the locale, flagged as such.
    archive_write_set_options(a, "hdrcharset=UTF-8");
    // Ends the file at its last byte, where libarchive would otherwise fill up the last block with
    // zeros.
    archive_write_set_bytes_in_last_block(a, 1);
    // The callback keeps the address of the temporary file's object, not of `z`, so it stays good
    // when the writer is moved.
    if (archive_write_open(a, z.temporal_.get(), nullptr, escribirEnTemporal, nullptr) != ARCHIVE_OK)
        return Fallo{utf8DeRuta(destino), motivo(a)};
    return z;
}

Resultado<> EscritorZip::agregar(const std::string& nombre, const fs::path& origen) {
    Entrada e;
    if (auto descrito = describir(e.e, origen); !descrito) return descrito;
    std::ifstream entrada(origen, std::ios::binary);
    if (!entrada) return Fallo{utf8DeRuta(origen), std::strerror(errno)};
    archive_entry_update_pathname_utf8(e.e, nombre.c_str());
    archive* a = zip_.get();
    if (archive_write_header(a, e.e) < ARCHIVE_WARN) return Fallo{utf8DeRuta(destino_), motivo(a)};
    std::array<char, 64 * 1024> bloque;
    // A file of 150,000 bytes comes in blocks of 65,536, 65,536 and 18,928. The short last read
    // sets eof and fail though its bytes count, so gcount() decides here, and only bad()
    // afterwards means a read error.
    while (entrada) {
        entrada.read(bloque.data(), bloque.size());
        const auto n = entrada.gcount();
        if (n <= 0) break;
        if (archive_write_data(a, bloque.data(), static_cast<std::size_t>(n)) < 0)
            return Fallo{utf8DeRuta(destino_), motivo(a)};
    }
    if (entrada.bad()) return Fallo{utf8DeRuta(origen), "no se pudo leer"};
    return {};
}

Resultado<> EscritorZip::cerrar() {
    archive* a = zip_.get();
    // Closing writes the zip's central directory, so it must succeed before the temporary file is
    // confirmed.
    if (archive_write_close(a) != ARCHIVE_OK) return Fallo{utf8DeRuta(destino_), motivo(a)};
    return temporal_->confirmar();
}

Resultado<> leerZip(const fs::path& ruta,
                    const std::function<void(const EntradaZip& entrada, std::string_view bytes)>& cadaArchivo) {
    const LocaleUtf8 utf8;
    std::unique_ptr<archive, decltype(&archive_read_free)> a(archive_read_new(), archive_read_free);
    archive_read_support_format_zip(a.get());
    if (abrirParaLeer(a.get(), ruta) != ARCHIVE_OK) return Fallo{utf8DeRuta(ruta), motivo(a.get())};
    std::string bytes;
    std::array<char, 64 * 1024> bloque;
    while (true) {
        archive_entry* e = nullptr;
        const int r = archive_read_next_header(a.get(), &e);
        if (r == ARCHIVE_EOF) break;
        if (r < ARCHIVE_WARN) return Fallo{utf8DeRuta(ruta), motivo(a.get())};
        if (archive_entry_filetype(e) != AE_IFREG) continue;
        EntradaZip entrada;
        const char* utf8 = archive_entry_pathname_utf8(e);
        const char* nombre = utf8 ? utf8 : archive_entry_pathname(e);
        entrada.nombre = nombre ? nombre : "";
        entrada.modificado = archive_entry_mtime(e);
        // One buffer serves every entry, so the view given to cadaArchivo is good only during that
        // call.
        bytes.clear();
        while (true) {
            const la_ssize_t n = archive_read_data(a.get(), bloque.data(), bloque.size());
            if (n < 0) return Fallo{utf8DeRuta(ruta) + ": " + entrada.nombre, motivo(a.get())};
            if (n == 0) break;
            bytes.append(bloque.data(), static_cast<std::size_t>(n));
        }
        cadaArchivo(entrada, bytes);
    }
    return {};
}

}  // namespace orvendal::zip
