#include "plataforma/ConfianzaTls.h"

// clang-format off
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>
#include <wincrypt.h>
#define SECURITY_WIN32
#include <security.h>
#include <schannel.h>
// clang-format on
#include <curl/curl.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "plataforma/Archivos.h"
#include "plataforma/TransporteCurl.h"

namespace orvendal {
namespace {

constexpr std::string_view kAlfabeto = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The bytes of a PEM block's base64 text; whitespace between its characters is passed over, and
// anything else that is not base64 (or padding before the end) makes it unreadable.
std::optional<std::string> base64(std::string_view texto) {
    std::string bytes;
    unsigned int acumulado = 0;
    int bits = 0, relleno = 0;
    for (char c : texto) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
        if (c == '=') {
            ++relleno;
            continue;
        }
        const auto valor = kAlfabeto.find(c);
        if (valor == std::string_view::npos || relleno > 0) return std::nullopt;
        acumulado = (acumulado << 6) | static_cast<unsigned int>(valor);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes += static_cast<char>((acumulado >> bits) & 0xFF);
        }
    }
    if (relleno > 2 || bits >= 6) return std::nullopt;
    return bytes;
}

// DER bytes as a PEM certificate block, as libcurl reads a bundle.
std::string pem(std::string_view der) {
    std::string texto = "-----BEGIN CERTIFICATE-----\n";
    const auto* b = reinterpret_cast<const unsigned char*>(der.data());
    std::size_t enLinea = 0;
    for (std::size_t i = 0; i < der.size(); i += 3) {
        const std::size_t n = std::min<std::size_t>(3, der.size() - i);
        unsigned int grupo = static_cast<unsigned int>(b[i]) << 16;
        if (n > 1) grupo |= static_cast<unsigned int>(b[i + 1]) << 8;
        if (n > 2) grupo |= b[i + 2];
        for (std::size_t k = 0; k < 4; ++k) texto += k <= n ? kAlfabeto[(grupo >> (18 - 6 * k)) & 0x3F] : '=';
        if ((enLinea += 4) == 64) {
            texto += '\n';
            enLinea = 0;
        }
    }
    if (enLinea) texto += '\n';
    return texto + "-----END CERTIFICATE-----\n";
}

bool esCertificado(std::string_view der) {
    PCCERT_CONTEXT c = CertCreateCertificateContext(X509_ASN_ENCODING, reinterpret_cast<const BYTE*>(der.data()),
                                                    static_cast<DWORD>(der.size()));
    if (!c) return false;
    CertFreeCertificateContext(c);
    return true;
}

// The certificates of a PEM bundle, each as its DER bytes, in the order the file has them. Text
// between blocks and blocks of other kinds (a key) are passed over, as OpenSSL does on Linux.
Resultado<std::vector<std::string>> leerCertificados(const std::filesystem::path& ruta) {
    auto leido = archivos::leer(ruta);
    if (!leido) return falloCertificados(ruta, leido.error().motivo);
    const std::string_view texto = leido.valor();
    constexpr std::string_view kInicio = "-----BEGIN ", kGuiones = "-----";
    std::vector<std::string> certificados;
    for (std::size_t i = 0; (i = texto.find(kInicio, i)) != std::string_view::npos;) {
        i += kInicio.size();
        const std::size_t finNombre = texto.find(kGuiones, i);
        if (finNombre == std::string_view::npos) break;
        const std::string_view nombre = texto.substr(i, finNombre - i);
        if (nombre != "CERTIFICATE" && nombre != "X509 CERTIFICATE") continue;
        i = finNombre + kGuiones.size();
        const std::string fin = "-----END " + std::string(nombre) + "-----";
        const std::size_t cierre = texto.find(fin, i);
        auto der = cierre == std::string_view::npos ? std::nullopt : base64(texto.substr(i, cierre - i));
        if (!der || !esCertificado(*der)) return falloCertificados(ruta, "un certificado no se puede leer");
        certificados.push_back(std::move(*der));
        i = cierre + fin.size();
    }
    if (certificados.empty()) return falloCertificados(ruta, "no hay ningún certificado en formato PEM");
    return certificados;
}

// The roots the system trusts: its certificate store's "ROOT", which for the user also holds the
// machine's and those the organisation's policy deployed.
Resultado<std::vector<std::string>> raicesDelSistema() {
    HCERTSTORE almacen = CertOpenSystemStoreW(0, L"ROOT");
    if (!almacen)
        return Fallo{"ROOT", "no se puede leer el almacén de certificados del sistema (error " +
                                 std::to_string(GetLastError()) + ")"};
    std::vector<std::string> raices;
    for (PCCERT_CONTEXT c = nullptr; (c = CertEnumCertificatesInStore(almacen, c)) != nullptr;)
        raices.emplace_back(reinterpret_cast<const char*>(c->pbCertEncoded), c->cbCertEncoded);
    CertCloseStore(almacen, 0);
    return raices;
}

// The address an https `url` asks for, as its bytes, when it names its host by an address; else empty.
std::string direccionDe(const std::string& url) {
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> u(curl_url(), curl_url_cleanup);
    if (!u || curl_url_set(u.get(), CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) return {};
    auto parte = [&](CURLUPart cual) {
        char* valor = nullptr;
        if (curl_url_get(u.get(), cual, &valor, 0) != CURLUE_OK) return std::string();
        std::string texto = valor;
        curl_free(valor);
        return texto;
    };
    std::string esquema = parte(CURLUPART_SCHEME), host = parte(CURLUPART_HOST);
    std::transform(esquema.begin(), esquema.end(), esquema.begin(), [](char c) { return static_cast<char>(c | 0x20); });
    if (esquema != "https") return {};
    const bool v6 = host.size() > 2 && host.front() == '[' && host.back() == ']';
    if (v6) host = host.substr(1, host.size() - 2);
    unsigned char bytes[16];
    if (inet_pton(v6 ? AF_INET6 : AF_INET, host.c_str(), bytes) != 1) return {};
    return std::string(reinterpret_cast<const char*>(bytes), v6 ? 16 : 4);
}

// Whether the certificate names `direccion` among its alternative names' addresses.
bool nombraDireccion(PCCERT_CONTEXT certificado, const std::string& direccion) {
    const CERT_INFO* info = certificado->pCertInfo;
    const CERT_EXTENSION* extension = CertFindExtension(szOID_SUBJECT_ALT_NAME2, info->cExtension, info->rgExtension);
    if (!extension) return false;
    CERT_ALT_NAME_INFO* nombres = nullptr;
    DWORD tam = 0;
    if (!CryptDecodeObjectEx(X509_ASN_ENCODING, X509_ALTERNATE_NAME, extension->Value.pbData, extension->Value.cbData,
                             CRYPT_DECODE_ALLOC_FLAG, nullptr, &nombres, &tam))
        return false;
    bool hallada = false;
    for (DWORD i = 0; i < nombres->cAltEntry && !hallada; ++i) {
        const CERT_ALT_NAME_ENTRY& e = nombres->rgAltEntry[i];
        hallada = e.dwAltNameChoice == CERT_ALT_NAME_IP_ADDRESS &&
                  std::string_view(reinterpret_cast<const char*>(e.IPAddress.pbData), e.IPAddress.cbData) == direccion;
    }
    LocalFree(nombres);
    return hallada;
}

// Called by libcurl once the connection is made and its certificate verified, before the request
// is sent. libcurl's Schannel code matches a certificate's DNS names alone, so a service asked for
// by its address has that address checked here among the certificate's.
int comprobarDireccion(void* datos, char*, char*, int, int) {
    auto* c = static_cast<ComprobacionTls*>(datos);
    curl_tlssessioninfo* sesion = nullptr;
    if (curl_easy_getinfo(c->easy, CURLINFO_TLS_SSL_PTR, &sesion) != CURLE_OK || !sesion ||
        sesion->backend != CURLSSLBACKEND_SCHANNEL || !sesion->internals) {
        c->motivo = "no se pudo leer el certificado del servicio";
        return CURL_PREREQFUNC_ABORT;
    }
    PCCERT_CONTEXT certificado = nullptr;
    if (QueryContextAttributesW(static_cast<CtxtHandle*>(sesion->internals), SECPKG_ATTR_REMOTE_CERT_CONTEXT,
                                &certificado) != SEC_E_OK ||
        !certificado) {
        c->motivo = "no se pudo leer el certificado del servicio";
        return CURL_PREREQFUNC_ABORT;
    }
    const bool nombrada = nombraDireccion(certificado, c->direccion);
    CertFreeCertificateContext(certificado);
    if (nombrada) return CURL_PREREQFUNC_OK;
    char* ip = nullptr;
    curl_easy_getinfo(c->easy, CURLINFO_PRIMARY_IP, &ip);
    // In the words libcurl gives the same failure with OpenSSL.
    c->motivo =
        std::string("SSL: no alternative certificate subject name matches target host name '") + (ip ? ip : "") + "'";
    return CURL_PREREQFUNC_ABORT;
}

}  // namespace

struct ConfianzaTls::Datos {
    // The authorities as one PEM bundle for libcurl; empty: Schannel verifies against the
    // certificate store on its own.
    std::string pem;
    std::optional<Fallo> fallo;
};

// With authorities added, libcurl has Schannel leave the check to it, and verifies against the
// bundle it is given alone; so the bundle holds the system's roots too. Without any, Schannel
// checks on its own against the store, which can still fetch a root Windows does not hold yet.
ConfianzaTls::ConfianzaTls(const std::filesystem::path& sistema, const std::filesystem::path& adicionales)
    : datos_(std::make_unique<Datos>()) {
    if (sistema.empty() && adicionales.empty()) return;
    std::vector<std::string> escuela;
    if (!adicionales.empty()) {
        auto leidos = leerCertificados(adicionales);
        if (!leidos) {
            datos_->fallo = leidos.error();
            return;
        }
        escuela = std::move(leidos.valor());
    }
    auto delSistema = sistema.empty() ? raicesDelSistema() : leerCertificados(sistema);
    if (!delSistema) {
        datos_->fallo = delSistema.error();
        return;
    }
    for (const auto* grupo : {&delSistema.valor(), &escuela})
        for (const auto& c : *grupo) datos_->pem += pem(c);
}

ConfianzaTls::~ConfianzaTls() = default;

const std::optional<Fallo>& ConfianzaTls::fallo() const { return datos_->fallo; }

void ConfianzaTls::preparar(CURL* c, const std::string& url, ComprobacionTls& comprobacion) const {
    if (datos_->pem.empty()) return;
    // The bundle lasts as long as the transport, and so the handles it is set on.
    curl_blob blob{datos_->pem.data(), datos_->pem.size(), CURL_BLOB_NOCOPY};
    curl_easy_setopt(c, CURLOPT_CAINFO_BLOB, &blob);
    // A school's own authority publishes no revocation list as a rule: a revocation that cannot be
    // told is no failure, a certificate known to be revoked still is.
    curl_easy_setopt(c, CURLOPT_SSL_OPTIONS, static_cast<long>(CURLSSLOPT_REVOKE_BEST_EFFORT));
    comprobacion.easy = c;
    comprobacion.direccion = direccionDe(url);
    if (comprobacion.direccion.empty()) return;
    // libcurl would look for the address among the certificate's DNS names, and never find it.
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 0L);
    curl_easy_setopt(c, CURLOPT_PREREQFUNCTION, comprobarDireccion);
    curl_easy_setopt(c, CURLOPT_PREREQDATA, &comprobacion);
}

Resultado<> comprobarCertificados(const std::filesystem::path& ruta) {
    auto leidos = leerCertificados(ruta);
    if (!leidos) return leidos.error();
    return {};
}

}  // namespace orvendal
