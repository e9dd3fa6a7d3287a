#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "plataforma/Resultado.h"

struct evp_md_ctx_st;

namespace orvendal::resumen {

// SHA-256 of bytes given piece by piece (libcrypto; on Windows the system's CNG), in lower-case hex.
class Sha256 {
  public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    void agregar(std::string_view bytes);
    // The digest of everything given; the object starts again afterwards.
    std::string hex();

  private:
    struct Liberar {
        void operator()(evp_md_ctx_st* c) const;
    };
    std::unique_ptr<evp_md_ctx_st, Liberar> contexto_;
};

std::string sha256(std::string_view bytes);

// A digest as its 32 bytes rather than as text, where many are kept; and back to lower-case hex.
using Digesto = std::array<unsigned char, 32>;
Digesto digestoDeHex(std::string_view hex);
std::string hexDeDigesto(const Digesto& digesto);
// The digest of a file read in pieces, and its size; or why it could not be read.
struct ResumenArchivo {
    std::string sha256;
    std::uintmax_t tamano = 0;
};
Resultado<ResumenArchivo> sha256Archivo(const std::filesystem::path& ruta);

}  // namespace orvendal::resumen
