#pragma once

#include <chrono>
#include <cstddef>

#include "platform/Transporte.h"

namespace orvendal {

struct TiemposCurl {
    std::chrono::milliseconds conexion{30'000};
    std::chrono::milliseconds silencio{90'000};  // an attempt that receives nothing this long is abandoned
};

// libcurl, TLS verified against the system's CA store, one connection per request.
class TransporteCurl final : public Transporte {
  public:
    explicit TransporteCurl(TiemposCurl tiempos = {});
    Resultado<RespuestaHttp> pedir(const std::string& direccion, const Cabeceras& cabeceras, const Espera& espera,
                                   const Exigencias& exigencias) override;
    Resultado<> descargar(const std::string& direccion, const std::filesystem::path& destino, const Espera& espera,
                          const Exigencias& exigencias) override;

  private:
    TiemposCurl tiempos_;
};

}  // namespace orvendal
