#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace orvendal {

using Cabeceras = std::vector<std::pair<std::string, std::string>>;
// Called about every 10 ms while a transfer waits, so the front end can run its pending events.
using Espera = std::function<void()>;

struct RespuestaHttp {
    bool transporteOk = false;  // a whole reply arrived (any status)
    long estado = 0;
    std::string cuerpo;
    std::string error;  // why the transport failed, or the status line

    bool ok() const { return transporteOk && estado >= 200 && estado < 300; }
};

struct ResultadoDescarga {
    bool ok = false;  // arrived whole with a 2xx status and replaced the target
    long estado = 0;
    std::string error;
};

// The HTTP client and the download-to-file facility. Addresses are passed as built; the
// implementation percent-encodes the bytes that cannot stand in a URL and nothing else.
class Transporte {
  public:
    virtual ~Transporte() = default;
    virtual RespuestaHttp get(const std::string& direccion, const Cabeceras& cabeceras, const Espera& espera) = 0;
    // Replaces `destino` only when the download arrived whole with a 2xx status.
    virtual ResultadoDescarga descargar(const std::string& direccion, const std::filesystem::path& destino,
                                        const Espera& espera) = 0;
};

}  // namespace orvendal
