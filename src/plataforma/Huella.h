#pragma once

#include <cstdint>
#include <string>

#include "plataforma/Resumen.h"

namespace orvendal {

// A stored file as a historic's manifest holds it: the SHA-256 of its bytes (lower-case hex),
// their count and when it last changed.
struct Huella {
    std::string sha256;
    std::uintmax_t tamano = 0;
    std::int64_t modificado = 0;  // nanoseconds since the epoch
};

// The same with the digest in its 32 bytes, for the many a run keeps until its end.
struct HuellaEscrita {
    resumen::Digesto sha256{};
    std::uintmax_t tamano = 0;
    std::int64_t modificado = 0;
};

}  // namespace orvendal
