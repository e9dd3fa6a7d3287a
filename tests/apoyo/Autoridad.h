#pragma once

#include <filesystem>
#include <string>

#include "ServicioPrueba.h"
#include "apoyo/Entorno.h"

namespace orvendal::pruebas {

// A private certificate authority, made with openssl in a temporary folder, and a service
// certificate it signed for 127.0.0.1 and localhost.
class AutoridadPrivada {
  public:
    explicit AutoridadPrivada(const std::string& nombre = "Autoridad de prueba");

    // Why openssl could not make them; empty when it did.
    const std::string& error() const { return error_; }
    // The authority's own certificate: what a client trusts.
    fs::path raiz() const { return carpeta_.ruta() / "autoridad.pem"; }
    // What a service presents: the certificate signed by the authority, and its key.
    prueba::Tls tls(bool soloTls12 = false) const;

  private:
    DirectorioTemporal carpeta_;
    std::string error_;
};

}  // namespace orvendal::pruebas
