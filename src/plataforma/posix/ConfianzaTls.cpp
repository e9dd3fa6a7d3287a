#include "plataforma/ConfianzaTls.h"

#include <curl/curl.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "plataforma/Rutas.h"
#include "plataforma/TransporteCurl.h"

namespace orvendal {
namespace {

struct BorrarX509 {
    void operator()(X509* x) const { X509_free(x); }
};
using Certificado = std::unique_ptr<X509, BorrarX509>;

// The certificates of a PEM bundle, in the order the file has them.
Resultado<std::vector<Certificado>> leerCertificados(const std::filesystem::path& ruta) {
    auto falla = [&](const std::string& por) {
        // OpenSSL's queue of errors is read by libcurl after a handshake: nothing of this stays there.
        ERR_clear_error();
        return falloCertificados(ruta, por);
    };
    errno = 0;
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_file(utf8DeRuta(ruta).c_str(), "r"), BIO_free);
    if (!bio) return falla(errno ? std::strerror(errno) : "no se pueden leer");
    std::vector<Certificado> certificados;
    while (X509* x = PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr)) certificados.emplace_back(x);
    // The loop ends at the end of the file, or at a block that is not a certificate.
    const unsigned long error = ERR_peek_last_error();
    const bool fin = ERR_GET_LIB(error) == ERR_LIB_PEM && ERR_GET_REASON(error) == PEM_R_NO_START_LINE;
    if (error && !fin) return falla("un certificado no se puede leer");
    if (certificados.empty()) return falla("no hay ningún certificado en formato PEM");
    ERR_clear_error();
    return certificados;
}

// Called by libcurl for each new TLS connection, once the system's store is in its context. The
// store is the one kept for the run, so after the first connection this finds the authorities
// added there already.
CURLcode prepararContexto(CURL*, void* contexto, void* datos) {
    auto* ssl = static_cast<SSL_CTX*>(contexto);
    // libcurl resumes TLS 1.2 sessions by their id alone, which a server forgets when the client
    // closes the connection (as it does after every file download); a ticket the server issued
    // still resumes then.
    SSL_CTX_clear_options(ssl, SSL_OP_NO_TICKET);
    X509_STORE* almacen = SSL_CTX_get_cert_store(ssl);
    for (const auto& c : *static_cast<const std::vector<Certificado>*>(datos)) X509_STORE_add_cert(almacen, c.get());
    ERR_clear_error();
    return CURLE_OK;
}

}  // namespace

struct ConfianzaTls::Datos {
    std::filesystem::path sistema;  // empty: libcurl's own bundle
    // libcurl keeps a store it parsed for a day, but only one read from a single file: a folder of
    // certificates (libcurl's other default, looked up per handshake) would have it parse the
    // bundle again for every connection.
    bool sinCarpeta = false;
    std::vector<Certificado> adicionales;
    std::optional<Fallo> fallo;
};

ConfianzaTls::ConfianzaTls(const std::filesystem::path& sistema, const std::filesystem::path& adicionales)
    : datos_(std::make_unique<Datos>()) {
    datos_->sistema = sistema;
    char* propio = nullptr;
    if (CURL* prueba = curl_easy_init()) {
        curl_easy_getinfo(prueba, CURLINFO_CAINFO, &propio);
        curl_easy_cleanup(prueba);
    }
    datos_->sinCarpeta = !sistema.empty() || propio;
    if (adicionales.empty()) return;
    auto leidos = leerCertificados(adicionales);
    if (leidos) {
        datos_->adicionales = std::move(leidos.valor());
    } else {
        datos_->fallo = leidos.error();
    }
}

ConfianzaTls::~ConfianzaTls() = default;

const std::optional<Fallo>& ConfianzaTls::fallo() const { return datos_->fallo; }

// libcurl with OpenSSL checks every name a certificate holds: nothing is left to `ComprobacionTls`.
void ConfianzaTls::preparar(CURL* c, const std::string&, ComprobacionTls&) const {
    if (!datos_->sistema.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, datos_->sistema.c_str());
    if (datos_->sinCarpeta) curl_easy_setopt(c, CURLOPT_CAPATH, nullptr);
    curl_easy_setopt(c, CURLOPT_SSL_CTX_FUNCTION, prepararContexto);
    curl_easy_setopt(c, CURLOPT_SSL_CTX_DATA, &datos_->adicionales);
}

Resultado<> comprobarCertificados(const std::filesystem::path& ruta) {
    auto leidos = leerCertificados(ruta);
    if (!leidos) return leidos.error();
    return {};
}

}  // namespace orvendal
