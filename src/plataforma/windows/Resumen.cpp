#include <windows.h>
// After windows.h, which it needs.
#include <bcrypt.h>

#include <algorithm>
#include <array>

#include "plataforma/Resumen.h"

// The header names libcrypto's context; here the same opaque type holds CNG's hash.
struct evp_md_ctx_st {
    BCRYPT_HASH_HANDLE hash = nullptr;
};

namespace orvendal::resumen {
namespace {

constexpr std::size_t kLargoDigesto = 32;

// Opened once for the process; CNG's algorithm handles may be shared between threads.
BCRYPT_ALG_HANDLE algoritmo() {
    static const BCRYPT_ALG_HANDLE a = [] {
        BCRYPT_ALG_HANDLE h = nullptr;
        ::BCryptOpenAlgorithmProvider(&h, BCRYPT_SHA256_ALGORITHM, nullptr, 0);
        return h;
    }();
    return a;
}

void comenzar(evp_md_ctx_st& c) { ::BCryptCreateHash(algoritmo(), &c.hash, nullptr, 0, nullptr, 0, 0); }

}  // namespace

void Sha256::Liberar::operator()(evp_md_ctx_st* c) const {
    if (c->hash) ::BCryptDestroyHash(c->hash);
    delete c;
}

Sha256::Sha256() : contexto_(new evp_md_ctx_st) { comenzar(*contexto_); }

Sha256::~Sha256() = default;

void Sha256::agregar(std::string_view bytes) {
    // CNG takes at most 4 GiB a call.
    while (!bytes.empty()) {
        const auto n = static_cast<ULONG>(std::min<std::size_t>(bytes.size(), 1u << 30));
        ::BCryptHashData(contexto_->hash, reinterpret_cast<PUCHAR>(const_cast<char*>(bytes.data())), n, 0);
        bytes.remove_prefix(n);
    }
}

std::string Sha256::hex() {
    std::array<unsigned char, kLargoDigesto> digesto{};
    ::BCryptFinishHash(contexto_->hash, digesto.data(), static_cast<ULONG>(digesto.size()), 0);
    ::BCryptDestroyHash(contexto_->hash);
    comenzar(*contexto_);
    static constexpr char kCifras[] = "0123456789abcdef";
    std::string texto;
    texto.reserve(2 * digesto.size());
    for (unsigned char b : digesto) {
        texto += kCifras[b >> 4];
        texto += kCifras[b & 0xF];
    }
    return texto;
}

}  // namespace orvendal::resumen
