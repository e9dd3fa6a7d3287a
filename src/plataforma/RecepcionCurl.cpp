/*
 * Receives one HTTP hop through libcurl's callbacks and decides when to cut it short.
 * prepararPeticion resets the handle and registers cabecera, recibir and vigilar with the same
 * Recepcion, whose fields are their shared state: headers fill the encoding, the first body bytes
 * trigger the check of the reply, and the progress call applies cancellation and time limits. A
 * motivo left by a callback takes precedence in motivoDe over libcurl's code. The Recepcion must
 * outlive the transfer, as libcurl keeps pointers to it and to its error buffer.
 */
#include "plataforma/RecepcionCurl.h"

#include <algorithm>
#include <string_view>

#include "plataforma/Archivos.h"
#include "plataforma/MotivosCurl.h"

namespace orvendal {
namespace {

bool esBlanco(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::size_t cabecera(char* datos, std::size_t tam, std::size_t n, void* usuario) {
    auto* r = static_cast<Recepcion*>(usuario);
    const std::size_t total = tam * n;
    // Headers count as activity too, so they restart the silence limit that vigilar measures.
    r->ultimoByte = Cronometro::now();
    std::string_view linea(datos, total);
    // A new status line (after a "100 Continue") starts the reply's headers again.
    if (linea.starts_with("HTTP/")) r->codificacion.clear();
    constexpr std::string_view kNombre = "content-encoding:";
    // Header names are case-insensitive, hence the lowered prefix. "Content-Encoding: gzip\r\n"
    // leaves "gzip" once the blanks are trimmed; a second such header replaces the first.
    if (linea.size() >= kNombre.size() && minusculas(linea.substr(0, kNombre.size())) == kNombre) {
        std::string_view valor = linea.substr(kNombre.size());
        while (!valor.empty() && esBlanco(valor.front())) valor.remove_prefix(1);
        while (!valor.empty() && esBlanco(valor.back())) valor.remove_suffix(1);
        // Copied into the string, because the view points into libcurl's buffer, which is valid
        // only during this call.
        r->codificacion = valor;
    }
    return total;
}

std::size_t recibir(char* datos, std::size_t tam, std::size_t n, void* usuario) {
    auto* r = static_cast<Recepcion*>(usuario);
    const std::size_t total = tam * n;
    r->ultimoByte = Cronometro::now();
    if (!r->revisada) {
        // Once per hop: the status and the encoding are settled by the time body bytes arrive.
        r->revisada = true;
        curl_easy_getinfo(r->easy, CURLINFO_RESPONSE_CODE, &r->estado);
        // Refused at its first byte: no use receiving the rest.
        if (auto m = rechazo(r->estado, r->codificacion)) {
            r->motivo = std::move(*m);
            // Returning less than was offered makes libcurl end with a write error; the motivo set
            // before it is what motivoDe reports.
            return 0;
        }
    }
    // Counts bytes really received, so it also holds for a reply that declares no length. A body
    // of exactly `maximo` passes; the chunk that would exceed it is not stored.
    if (r->recibidos + total > r->maximo) {
        r->motivo = "la respuesta es demasiado grande";
        return 0;
    }
    r->recibidos += total;
    // Once a chunk holds something other than blanks this stays false and later chunks are not
    // scanned. It also stays true for an empty body.
    if (r->soloBlancos) r->soloBlancos = std::all_of(datos, datos + total, esBlanco);
    if (r->memoria) {
        r->memoria->append(datos, total);
    } else if (r->archivo && r->estado >= 200 && r->estado < 300) {
        // Bodies of other states are counted but not written. A failed write sets no motivo here,
        // so the reason falls back to the one for libcurl's code.
        if (!r->archivo->escribir({datos, total})) return 0;
    }
    return total;
}

// Called by libcurl about once a second at least, and at every turn of a waited transfer.
int vigilar(void* usuario, curl_off_t total, curl_off_t ahora, curl_off_t, curl_off_t) {
    auto* r = static_cast<Recepcion*>(usuario);
    // A nonzero return aborts the transfer. Cancellation is looked at first, so it wins over a
    // time limit met at the same moment.
    if (r->parada.stop_requested()) {
        r->motivo = kTransferenciaCancelada;
        return 1;
    }
    const auto momento = Cronometro::now();
    if (momento - r->ultimoByte >= r->tiempos.silencio) {
        r->motivo = "tiempo de espera agotado: nada recibido en " + segundos(r->tiempos.silencio);
        return 1;
    }
    // `total` is 0 while the length is unknown, so the bytes seen so far stand in and the limit
    // grows with them. The 0 in the list keeps a negative count from becoming a huge size.
    const auto esperados = static_cast<std::size_t>(std::max<curl_off_t>({0, total, ahora}));
    const auto limite = r->limite(std::max(esperados, r->recibidos));
    if (momento - r->inicio >= limite) {
        r->motivo = std::string(r->esDescarga ? "la descarga" : "la respuesta") + " no termino en " + segundos(limite);
        return 1;
    }
    return 0;
}

}  // namespace

// Clears what belongs to one hop. `inicio`, `motivo` and `parada` stay, so the overall limit spans
// the redirects of an attempt; the body in memory is emptied so that a redirect's text does not
// precede the final reply.
void Recepcion::empezarSalto(CURL* c) {
    easy = c;
    detalle[0] = '\0';
    ultimoByte = Cronometro::now();
    recibidos = 0;
    soloBlancos = true;
    revisada = false;
    estado = 0;
    codificacion.clear();
    tls = {};
    if (memoria) memoria->clear();
}

std::chrono::milliseconds Recepcion::limite(std::size_t esperados) const {
    if (!esDescarga) return tiempos.peticion;
    // A configured pace of 0 would divide by zero below.
    const std::size_t ritmo = std::max<std::size_t>(1, tiempos.ritmoDescarga);
    // Whole seconds and remainder are converted apart, so that `esperados` is not multiplied by
    // 1000 and overflowed. For 2500 bytes at 1000 per second: 2 * 1000 + 500 * 1000 / 1000 = 2500
    // ms on top of the base time.
    return tiempos.descarga + std::chrono::milliseconds(
                                  static_cast<long long>(esperados / ritmo * 1000 + esperados % ritmo * 1000 / ritmo));
}

std::string Recepcion::motivoDe(CURLcode codigo) const {
    if (motivo) return *motivo;
    if (tls.motivo) return std::string(enEspanol(CURLE_PEER_FAILED_VERIFICATION)) + " (" + *tls.motivo + ")";
    return motivoCurl(codigo, detalle);
}

int turnoMs(const Recepcion& r) {
    const auto resta =
        std::chrono::ceil<std::chrono::milliseconds>(r.ultimoByte + r.tiempos.silencio - Cronometro::now());
    // The extra millisecond wakes the wait just after the limit, when vigilar's test already
    // holds. With 600 ms left it waits 601; past the limit it waits 1, and never more than
    // kTurnoMaximoMs.
    return static_cast<int>(std::clamp<long long>(resta.count() + 1, 1, kTurnoMaximoMs));
}

void prepararPeticion(CURL* c, CURLSH* compartido, const std::string& enviada, const TiemposCurl& tiempos,
                      const ConfianzaTls& confianza, Recepcion& r, Conexion conexion) {
    // Drops every option of the previous request but keeps the handle's connections and caches, so
    // each option needed must be set again below.
    curl_easy_reset(c);
    curl_easy_setopt(c, CURLOPT_SHARE, compartido);
    if (conexion == Conexion::propia) {
        // The first option avoids picking up an open connection, the second closes this one
        // afterwards; both are needed for a connection of its own.
        curl_easy_setopt(c, CURLOPT_FRESH_CONNECT, 1L);
        curl_easy_setopt(c, CURLOPT_FORBID_REUSE, 1L);
        curl_easy_setopt(c, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    } else {
        curl_easy_setopt(c, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_2TLS));
        curl_easy_setopt(c, CURLOPT_PIPEWAIT, 1L);
    }
    curl_easy_setopt(c, CURLOPT_URL, enviada.c_str());
    // Keeps libcurl from squashing "/../" and "/./", so the path goes out as given.
    curl_easy_setopt(c, CURLOPT_PATH_AS_IS, 1L);
    curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    // Redirects are checked and followed by hand: see Saltos.
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(tiempos.conexion.count()));
    // Refuses by the declared length, before the body arrives; recibir counts the rest.
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r.maximo));
    // libcurl disables progress calls by default, and without them vigilar would not run.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, vigilar);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &r);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, cabecera);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &r);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, recibir);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &r);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, r.detalle);
    // Must come before confianza.preparar, which is handed r.tls: this call clears it.
    r.empezarSalto(c);
    confianza.preparar(c, enviada, r.tls);
}

}  // namespace orvendal
