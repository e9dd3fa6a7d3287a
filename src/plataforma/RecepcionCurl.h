#pragma once

#include <curl/curl.h>

#include <chrono>
#include <cstddef>
#include <optional>
#include <stop_token>
#include <string>

#include "plataforma/ConfianzaTls.h"
#include "plataforma/TransporteCurl.h"

namespace orvendal {

namespace archivos {
class ArchivoTemporal;
}

using Cronometro = std::chrono::steady_clock;

// The longest a wait blocks before the limits of its transfers are looked at again.
inline constexpr int kTurnoMaximoMs = 1000;

// What one attempt receives, hop by hop, and why it cut the transfer short when it did.
struct Recepcion {
    const TiemposCurl& tiempos;
    bool esDescarga;
    std::size_t maximo;
    std::string* memoria = nullptr;                // pedir: the body
    archivos::ArchivoTemporal* archivo = nullptr;  // descargar: the target, written only from a 2xx reply
    Cronometro::time_point inicio = Cronometro::now();

    CURL* easy = nullptr;
    Cronometro::time_point ultimoByte{};
    std::size_t recibidos = 0;
    bool soloBlancos = true;
    bool revisada = false;
    long estado = 0;
    std::string codificacion{};
    std::optional<std::string> motivo{};
    std::stop_token parada{};  // the routine's: once asked, the transfer is abandoned
    ComprobacionTls tls{};
    char detalle[CURL_ERROR_SIZE] = {};  // libcurl's own account of a failure

    void empezarSalto(CURL* c);
    // The overall limit of an attempt expected to hold `esperados` bytes.
    std::chrono::milliseconds limite(std::size_t esperados) const;
    // Why the hop that ended with `codigo` failed: what cut it short, else the certificate check's
    // reason, else libcurl's.
    std::string motivoDe(CURLcode codigo) const;
};

// How long a wait on the transfer may block: a turn at most, and not past the moment its idle
// limit is met, so that a silence is seen as it reaches the limit, not a turn later, after data
// that came meanwhile has hidden it.
int turnoMs(const Recepcion& r);

// How a request uses connections: one of its own, over HTTP/1.1 (which alone carries the
// "Connection: close" it asks with), closed after it; or one kept for more requests, HTTP/2 where
// the service offers it, waiting to share a connection rather than open another.
enum class Conexion { propia, persistente };

// Sets `c` up afresh for one hop to `enviada`, received into `r`, with the run's TLS sessions and
// names.
void prepararPeticion(CURL* c, CURLSH* compartido, const std::string& enviada, const TiemposCurl& tiempos,
                      const ConfianzaTls& confianza, Recepcion& r, Conexion conexion = Conexion::propia);

}  // namespace orvendal
