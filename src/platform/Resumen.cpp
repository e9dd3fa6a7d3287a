#include "platform/Resumen.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

namespace orvendal::resumen {

void Sha256::Liberar::operator()(evp_md_ctx_st* c) const { EVP_MD_CTX_free(c); }

Sha256::Sha256() : contexto_(EVP_MD_CTX_new()) { EVP_DigestInit_ex(contexto_.get(), EVP_sha256(), nullptr); }

Sha256::~Sha256() = default;

void Sha256::agregar(std::string_view bytes) { EVP_DigestUpdate(contexto_.get(), bytes.data(), bytes.size()); }

std::string Sha256::hex() {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digesto{};
    unsigned int largo = 0;
    EVP_DigestFinal_ex(contexto_.get(), digesto.data(), &largo);
    EVP_DigestInit_ex(contexto_.get(), EVP_sha256(), nullptr);
    static constexpr char kCifras[] = "0123456789abcdef";
    std::string texto;
    texto.reserve(2 * largo);
    for (unsigned int i = 0; i < largo; ++i) {
        texto += kCifras[digesto[i] >> 4];
        texto += kCifras[digesto[i] & 0xF];
    }
    return texto;
}

std::string sha256(std::string_view bytes) {
    Sha256 s;
    s.agregar(bytes);
    return s.hex();
}

Resultado<ResumenArchivo> sha256Archivo(const std::filesystem::path& ruta) {
    const int fd = ::open(ruta.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return Fallo{ruta.string(), std::strerror(errno)};
    Sha256 s;
    ResumenArchivo r;
    std::array<char, 64 * 1024> bloque;
    while (true) {
        const ssize_t n = ::read(fd, bloque.data(), bloque.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            return Fallo{ruta.string(), std::strerror(error)};
        }
        if (n == 0) break;
        s.agregar(std::string_view(bloque.data(), static_cast<std::size_t>(n)));
        r.tamano += static_cast<std::uintmax_t>(n);
    }
    ::close(fd);
    r.sha256 = s.hex();
    return r;
}

}  // namespace orvendal::resumen
