/*
 * Builds the Spanish texts that explain a failed or refused transfer, as plain strings or wrapped
 * in a Fallo. motivoCurl puts a fixed phrase from enEspanol before a more precise detail, while
 * rechazo judges a reply by its status and content encoding alone. The encoding a service sent is
 * passed through legible before it is quoted. No state is kept here, so the functions depend on no
 * order of calls.
 */
#include "plataforma/MotivosCurl.h"

#include <algorithm>

#include "plataforma/ConfianzaTls.h"
#include "plataforma/Rutas.h"
#include "plataforma/Transporte.h"

namespace orvendal {
namespace {

// Independent of the locale: bytes outside A to Z, those of UTF-8 letters included, pass
// unchanged.
char minuscula(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// A header value in a reason: service text, so printable ASCII only, and short.
std::string legible(std::string_view valor) {
    std::string salida;
    for (char c : valor.substr(0, 40)) salida += c >= 0x20 && c < 0x7F ? c : '?';
    return salida;
}

}  // namespace

const char* enEspanol(CURLcode codigo) {
    switch (codigo) {
        case CURLE_COULDNT_RESOLVE_HOST:
            return "no se encontro el servicio";
        case CURLE_COULDNT_CONNECT:
            return "no se pudo conectar";
        case CURLE_OPERATION_TIMEDOUT:
            return "tiempo de espera agotado";
        case CURLE_GOT_NOTHING:
            return "el servicio no respondio";
        case CURLE_PARTIAL_FILE:
            return "la respuesta llego incompleta";
        case CURLE_RECV_ERROR:
            return "se corto la recepcion";
        case CURLE_SEND_ERROR:
            return "no se pudo enviar la petición";
        case CURLE_PEER_FAILED_VERIFICATION:
            return "el certificado del servicio no es válido";
        case CURLE_SSL_CONNECT_ERROR:
            return "no se pudo establecer la conexión segura";
        case CURLE_FILESIZE_EXCEEDED:
            return "la respuesta es demasiado grande";
        case CURLE_URL_MALFORMAT:
            return "la dirección no es válida";
        case CURLE_UNSUPPORTED_PROTOCOL:
            return "protocolo no admitido";
        case CURLE_WEIRD_SERVER_REPLY:
            return "respuesta no válida del servicio";
        case CURLE_WRITE_ERROR:
            return "no se pudo guardar la respuesta";
        case CURLE_OUT_OF_MEMORY:
            return "sin memoria";
        default:
            return "fallo la transferencia";
    }
}

std::string motivoCurl(CURLcode codigo, const char* detalle) {
    // A handshake's failure is told by its detail: which check the certificate failed.
    const bool tls = codigo == CURLE_PEER_FAILED_VERIFICATION || codigo == CURLE_SSL_CONNECT_ERROR;
    // `detalle` is read only for the two TLS codes and must not be null then; an empty one falls
    // back to libcurl's text. A timeout gives "tiempo de espera agotado (Timeout was reached)".
    return std::string(enEspanol(codigo)) + " (" + (tls && detalle[0] ? detalle : curl_easy_strerror(codigo)) + ")";
}

std::optional<std::string> rechazo(long estado, const std::string& codificacion) {
    // An empty value means no encoding was named, and "identity" in any letter case means the body
    // is unencoded; both pass.
    if (!codificacion.empty() && minusculas(codificacion) != "identity")
        return "codificación no pedida: " + legible(codificacion);
    // 206 lies within 2xx, so a check for success alone would take a fragment for the whole file.
    // Other states, 404 among them, are not refused here.
    if (estado == 206) return "respuesta parcial (" + motivoEstado(estado) + ")";
    return std::nullopt;
}

std::string segundos(std::chrono::milliseconds d) {
    // 30000 ms gives "30 s", 1500 ms gives "1500 ms" and zero gives "0 s".
    if (d.count() % 1000 == 0) return std::to_string(d.count() / 1000) + " s";
    return std::to_string(d.count()) + " ms";
}

Fallo noSeEscribe(const std::string& direccion, const std::filesystem::path& ruta, const Fallo& f) {
    // The Fallo names the address, so the path goes into the reason; of `f` only the motivo is
    // kept.
    return Fallo{direccion, "no se puede escribir " + utf8DeRuta(ruta) + ": " + f.motivo};
}

std::string minusculas(std::string_view s) {
    std::string salida(s);
    std::transform(salida.begin(), salida.end(), salida.begin(), minuscula);
    return salida;
}

std::string motivoEstado(long estado) { return "estado HTTP " + std::to_string(estado); }

Fallo falloCertificados(const std::filesystem::path& ruta, const std::string& por) {
    std::string motivo = "no se pueden usar los certificados de ";
    motivo.append(utf8DeRuta(ruta)).append(": ").append(por);
    return Fallo{utf8DeRuta(ruta), motivo};
}

}  // namespace orvendal
