#include "plataforma/Resumen.h"

#include <openssl/evp.h>

#include <array>

namespace orvendal::resumen {

void Sha256::Liberar::operator()(evp_md_ctx_st* c) const { EVP_MD_CTX_free(c); }

namespace {

// Fetched once: EVP_sha256() alone makes every start of a digest look the algorithm up again,
// which costs more than hashing a small page.
const EVP_MD* algoritmo() {
    static const EVP_MD* const sha256 = [] {
        const EVP_MD* buscado = EVP_MD_fetch(nullptr, "SHA256", nullptr);
        return buscado ? buscado : EVP_sha256();
    }();
    return sha256;
}

}  // namespace

Sha256::Sha256() : contexto_(EVP_MD_CTX_new()) { EVP_DigestInit_ex(contexto_.get(), algoritmo(), nullptr); }

Sha256::~Sha256() = default;

void Sha256::agregar(std::string_view bytes) { EVP_DigestUpdate(contexto_.get(), bytes.data(), bytes.size()); }

std::string Sha256::hex() {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digesto{};
    unsigned int largo = 0;
    EVP_DigestFinal_ex(contexto_.get(), digesto.data(), &largo);
    EVP_DigestInit_ex(contexto_.get(), algoritmo(), nullptr);
    static constexpr char kCifras[] = "0123456789abcdef";
    std::string texto;
    texto.reserve(2 * largo);
    for (unsigned int i = 0; i < largo; ++i) {
        texto += kCifras[digesto[i] >> 4];
        texto += kCifras[digesto[i] & 0xF];
    }
    return texto;
}

}  // namespace orvendal::resumen
