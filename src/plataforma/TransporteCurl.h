#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <memory>

#include "plataforma/Transporte.h"

namespace orvendal {

struct TiemposCurl {
    std::chrono::milliseconds conexion{30'000};
    std::chrono::milliseconds silencio{90'000};  // an attempt that receives nothing this long is abandoned
    // Whatever it receives, an attempt ends by its overall limit: a page, a list or a value...
    std::chrono::milliseconds peticion{300'000};
    // ...or a file: this floor plus a second for every `ritmoDescarga` bytes it is expected to hold
    // (its Content-Length, else what came so far). The floor holds a connection and a slow start;
    // the rate is a slow school line's, so only a service that dribbles meets the limit.
    std::chrono::milliseconds descarga{120'000};
    std::size_t ritmoDescarga = 64u << 10;
};

// The certificate authorities a service's certificate may be signed by.
struct Autoridades {
    std::filesystem::path sistema{};      // empty: the system's (libcurl's bundle; Windows' certificate store)
    std::filesystem::path adicionales{};  // a PEM bundle trusted besides it: a school's own authority
};

// Why the PEM bundle at `ruta` cannot be trusted (it cannot be read, or holds no certificate).
Resultado<> comprobarCertificados(const std::filesystem::path& ruta);

// libcurl, TLS verified against the system's CA store and the authorities added to it, one
// connection per request (a tanda keeps its connections). What the connections can share lasts for the transport's
// life: the CA store is parsed once, and each connection after the first resumes the TLS session, so a TLS 1.2 service
// costs no extra round trip. A redirect is followed only to an origin the service could have (https, or loopback http
// from loopback http), and a request carrying the password only within its own origin.
class TransporteCurl final : public Transporte {
  public:
    explicit TransporteCurl(TiemposCurl tiempos = {}, Autoridades autoridades = {});
    ~TransporteCurl() override;
    TransporteCurl(const TransporteCurl&) = delete;
    TransporteCurl& operator=(const TransporteCurl&) = delete;
    Resultado<RespuestaHttp> pedir(const std::string& direccion, const Cabeceras& cabeceras, std::stop_token parada,
                                   const Exigencias& exigencias) override;
    Resultado<> descargar(const std::string& direccion, const std::filesystem::path& destino, std::stop_token parada,
                          const Exigencias& exigencias) override;
    // Connects and, where the connection is made at once, sends the request before it returns.
    std::unique_ptr<PeticionIniciada> iniciar(std::string direccion, Cabeceras cabeceras,
                                              Exigencias exigencias) override;
    // Through one multi handle, each lane with a handle of its own, over at most `carriles`
    // connections kept from one tanda to the next (HTTP/2 where the service offers it); a transfer
    // asking for a connection of its own gets one as pedir() does.
    void ejecutarTanda(Tanda& tanda, int carriles, std::stop_token parada = {}) override;

  private:
    struct Transferencias;
    TiemposCurl tiempos_;
    std::unique_ptr<Transferencias> transferencias_;
};

}  // namespace orvendal
