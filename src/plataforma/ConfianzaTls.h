#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "plataforma/Resultado.h"

typedef void CURL;

namespace orvendal {

// What an attempt keeps for a check of the service's certificate that libcurl does not make itself
// (on Windows, a certificate's addresses, when the service is asked for by its address).
struct ComprobacionTls {
    CURL* easy = nullptr;
    std::string direccion{};            // the address asked for, as bytes, when it is one
    std::optional<std::string> motivo;  // why the certificate was refused
};

// Whom a transport's TLS connections trust, set on each of its handles: the system's authorities
// (or a bundle standing in for them) and those of a school's own bundle added to them. Each system
// does it its TLS library's way: on Linux the authorities are added to the store OpenSSL keeps for
// the run; on Windows, Schannel trusts the certificate store, so the added bundle goes to libcurl
// together with the store's roots.
class ConfianzaTls {
  public:
    // `sistema` empty: the system's own authorities; `adicionales` empty: none added.
    ConfianzaTls(const std::filesystem::path& sistema, const std::filesystem::path& adicionales);
    ~ConfianzaTls();
    ConfianzaTls(const ConfianzaTls&) = delete;
    ConfianzaTls& operator=(const ConfianzaTls&) = delete;

    // Why a bundle cannot be used; while there is one, no request is made.
    const std::optional<Fallo>& fallo() const;
    // Sets the trust on a handle afresh after curl_easy_reset, for a request to `url`.
    void preparar(CURL* easy, const std::string& url, ComprobacionTls& comprobacion) const;

  private:
    struct Datos;
    std::unique_ptr<Datos> datos_;
};

// How each system says a bundle cannot be used: "no se pueden usar los certificados de RUTA: POR".
Fallo falloCertificados(const std::filesystem::path& ruta, const std::string& por);

}  // namespace orvendal
