#include "plataforma/TransporteCurl.h"

#include <curl/curl.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "plataforma/Archivos.h"
#include "plataforma/ConfianzaTls.h"
#include "plataforma/Rutas.h"
#include "plataforma/Url.h"

namespace orvendal {
namespace {

using Cronometro = std::chrono::steady_clock;

struct BorrarEasy {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct BorrarMulti {
    void operator()(CURLM* m) const { curl_multi_cleanup(m); }
};
struct BorrarLista {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};
struct BorrarUrl {
    void operator()(CURLU* u) const { curl_url_cleanup(u); }
};
using Easy = std::unique_ptr<CURL, BorrarEasy>;
using Multi = std::unique_ptr<CURLM, BorrarMulti>;
using Lista = std::unique_ptr<curl_slist, BorrarLista>;
using UrlCurl = std::unique_ptr<CURLU, BorrarUrl>;

constexpr int kMaximoRedirecciones = 5;
// The longest a wait blocks before the limits of its transfers are looked at again.
constexpr int kTurnoMaximoMs = 1000;

void iniciarCurl() {
    static std::once_flag una;
    std::call_once(una, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string segundos(std::chrono::milliseconds d) {
    if (d.count() % 1000 == 0) return std::to_string(d.count() / 1000) + " s";
    return std::to_string(d.count()) + " ms";
}

bool esBlanco(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

char minuscula(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string minusculas(std::string_view s) {
    std::string salida(s);
    std::transform(salida.begin(), salida.end(), salida.begin(), minuscula);
    return salida;
}

// A header value in a reason: service text, so printable ASCII only, and short.
std::string legible(std::string_view valor) {
    std::string salida;
    for (char c : valor.substr(0, 40)) salida += c >= 0x20 && c < 0x7F ? c : '?';
    return salida;
}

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

    void empezarSalto(CURL* c) {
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

    std::chrono::milliseconds limite(std::size_t esperados) const {
        if (!esDescarga) return tiempos.peticion;
        const std::size_t ritmo = std::max<std::size_t>(1, tiempos.ritmoDescarga);
        return tiempos.descarga + std::chrono::milliseconds(static_cast<long long>(esperados / ritmo * 1000 +
                                                                                   esperados % ritmo * 1000 / ritmo));
    }
};

// What a reply is when it is not the file asked for, whatever its body.
std::optional<std::string> rechazo(long estado, const std::string& codificacion) {
    if (!codificacion.empty() && minusculas(codificacion) != "identity")
        return "codificación no pedida: " + legible(codificacion);
    if (estado == 206) return "respuesta parcial (" + motivoEstado(estado) + ")";
    return std::nullopt;
}

std::size_t cabecera(char* datos, std::size_t tam, std::size_t n, void* usuario) {
    auto* r = static_cast<Recepcion*>(usuario);
    const std::size_t total = tam * n;
    r->ultimoByte = Cronometro::now();
    std::string_view linea(datos, total);
    // A new status line (after a "100 Continue") starts the reply's headers again.
    if (linea.starts_with("HTTP/")) r->codificacion.clear();
    constexpr std::string_view kNombre = "content-encoding:";
    if (linea.size() >= kNombre.size() && minusculas(linea.substr(0, kNombre.size())) == kNombre) {
        std::string_view valor = linea.substr(kNombre.size());
        while (!valor.empty() && esBlanco(valor.front())) valor.remove_prefix(1);
        while (!valor.empty() && esBlanco(valor.back())) valor.remove_suffix(1);
        r->codificacion = valor;
    }
    return total;
}

std::size_t recibir(char* datos, std::size_t tam, std::size_t n, void* usuario) {
    auto* r = static_cast<Recepcion*>(usuario);
    const std::size_t total = tam * n;
    r->ultimoByte = Cronometro::now();
    if (!r->revisada) {
        r->revisada = true;
        curl_easy_getinfo(r->easy, CURLINFO_RESPONSE_CODE, &r->estado);
        // Refused at its first byte: no use receiving the rest.
        if (auto m = rechazo(r->estado, r->codificacion)) {
            r->motivo = std::move(*m);
            return 0;
        }
    }
    if (r->recibidos + total > r->maximo) {
        r->motivo = "la respuesta es demasiado grande";
        return 0;
    }
    r->recibidos += total;
    if (r->soloBlancos) r->soloBlancos = std::all_of(datos, datos + total, esBlanco);
    if (r->memoria) {
        r->memoria->append(datos, total);
    } else if (r->archivo && r->estado >= 200 && r->estado < 300) {
        if (!r->archivo->escribir({datos, total})) return 0;
    }
    return total;
}

// Called by libcurl about once a second at least, and at every turn of a waited transfer.
int vigilar(void* usuario, curl_off_t total, curl_off_t ahora, curl_off_t, curl_off_t) {
    auto* r = static_cast<Recepcion*>(usuario);
    if (r->parada.stop_requested()) {
        r->motivo = kTransferenciaCancelada;
        return 1;
    }
    const auto momento = Cronometro::now();
    if (momento - r->ultimoByte >= r->tiempos.silencio) {
        r->motivo = "tiempo de espera agotado: nada recibido en " + segundos(r->tiempos.silencio);
        return 1;
    }
    const auto esperados = static_cast<std::size_t>(std::max<curl_off_t>({0, total, ahora}));
    const auto limite = r->limite(std::max(esperados, r->recibidos));
    if (momento - r->inicio >= limite) {
        r->motivo = std::string(r->esDescarga ? "la descarga" : "la respuesta") + " no termino en " + segundos(limite);
        return 1;
    }
    return 0;
}

// How long a wait on the transfer may block: a turn at most, and not past the moment its idle
// limit is met, so that a silence is seen as it reaches the limit, not a turn later, after data
// that came meanwhile has hidden it.
int turnoMs(const Recepcion& r) {
    const auto resta =
        std::chrono::ceil<std::chrono::milliseconds>(r.ultimoByte + r.tiempos.silencio - Cronometro::now());
    return static_cast<int>(std::clamp<long long>(resta.count() + 1, 1, kTurnoMaximoMs));
}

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

std::string motivoDe(CURLcode codigo, const Recepcion& r) {
    if (r.motivo) return *r.motivo;
    if (r.tls.motivo) return std::string(enEspanol(CURLE_PEER_FAILED_VERIFICATION)) + " (" + *r.tls.motivo + ")";
    // A handshake's failure is told by its detail: which check the certificate failed.
    const bool tls = codigo == CURLE_PEER_FAILED_VERIFICATION || codigo == CURLE_SSL_CONNECT_ERROR;
    return std::string(enEspanol(codigo)) + " (" + (tls && r.detalle[0] ? r.detalle : curl_easy_strerror(codigo)) + ")";
}

struct BorrarCompartido {
    void operator()(CURLSH* s) const { curl_share_cleanup(s); }
};
using Compartido = std::unique_ptr<CURLSH, BorrarCompartido>;

// A handle and the multi handle that drives it, kept for the run: the multi handle holds the parsed
// CA store, the handle its settings' memory. One request uses one canal at a time.
struct Canal {
    Easy easy{curl_easy_init()};
    Multi multi{curl_multi_init()};
};

// What a transport keeps for the run: whom it trusts, the TLS sessions and names every request
// shares, the canales no request is using, and the connections tandas keep open for the next.
struct Recursos {
    explicit Recursos(const Autoridades& a) : confianza(a.sistema, a.adicionales) {}

    ConfianzaTls confianza;
    Compartido compartido{curl_share_init()};
    std::vector<std::unique_ptr<Canal>> libres;
    // Closed before the share its connections' sessions are kept in.
    Multi persistente{curl_multi_init()};
    bool tandaEnCurso = false;
};

// A canal lent to one attempt and given back after it. A request made while another waits (the
// front end's events may start one) gets one of its own.
class Prestamo {
  public:
    explicit Prestamo(Recursos& recursos) : recursos_(recursos) {
        if (recursos.libres.empty()) {
            canal_ = std::make_unique<Canal>();
        } else {
            canal_ = std::move(recursos.libres.back());
            recursos.libres.pop_back();
        }
    }
    // Given back with nothing pointing into the attempt that used it.
    ~Prestamo() {
        if (!valido()) return;
        curl_easy_reset(canal_->easy.get());
        recursos_.libres.push_back(std::move(canal_));
    }
    Prestamo(const Prestamo&) = delete;
    Prestamo& operator=(const Prestamo&) = delete;

    bool valido() const { return canal_->easy && canal_->multi; }
    Canal& canal() { return *canal_; }

  private:
    Recursos& recursos_;
    std::unique_ptr<Canal> canal_;
};

// How a request uses connections: one of its own, over HTTP/1.1 (which alone carries the
// "Connection: close" it asks with), closed after it; or one kept for more requests, HTTP/2 where
// the service offers it, waiting to share a connection rather than open another.
enum class Conexion { propia, persistente };

// Sets `c` up afresh for one request, with the run's TLS sessions and names.
void prepararPeticion(CURL* c, CURLSH* compartido, const std::string& enviada, const TiemposCurl& tiempos,
                      const ConfianzaTls& confianza, Recepcion& r, Conexion conexion = Conexion::propia) {
    curl_easy_reset(c);
    curl_easy_setopt(c, CURLOPT_SHARE, compartido);
    if (conexion == Conexion::propia) {
        curl_easy_setopt(c, CURLOPT_FRESH_CONNECT, 1L);
        curl_easy_setopt(c, CURLOPT_FORBID_REUSE, 1L);
        curl_easy_setopt(c, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    } else {
        curl_easy_setopt(c, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_2TLS));
        curl_easy_setopt(c, CURLOPT_PIPEWAIT, 1L);
    }
    curl_easy_setopt(c, CURLOPT_URL, enviada.c_str());
    curl_easy_setopt(c, CURLOPT_PATH_AS_IS, 1L);
    curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    // Redirects are checked and followed by hand: see intentar().
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(tiempos.conexion.count()));
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r.maximo));
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, vigilar);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &r);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, cabecera);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &r);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, recibir);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &r);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, r.detalle);
    r.empezarSalto(c);
    confianza.preparar(c, enviada, r.tls);
}

// One transfer on its canal, in two halves: empezar() hands it to libcurl and lets it go as far
// as it can without waiting; completar() waits for the rest.
class Ejecucion {
  public:
    explicit Ejecucion(Canal& canal) : canal_(canal) {}
    ~Ejecucion() { quitar(); }
    Ejecucion(const Ejecucion&) = delete;
    Ejecucion& operator=(const Ejecucion&) = delete;

    // With `enviar`, to a near service the request is sent before it returns: a connection made
    // at once is written to at the next turn. Without, it is connected only.
    void empezar(bool enviar) {
        if (curl_multi_add_handle(canal_.multi.get(), canal_.easy.get()) != CURLM_OK) {
            resultado_ = CURLE_FAILED_INIT;
            return;
        }
        enMulti_ = true;
        for (int turno = 0; turno < (enviar ? 2 : 1) && activos_ > 0; ++turno) avanzar();
    }

    // Blocks until the transfer ends: in libcurl's poll, which its own timers and the sockets
    // wake, and which a stop asked for wakes at once; the limits of an attempt and the stop are
    // checked at each turn: at least once a second, and as the idle limit is met.
    CURLcode completar(const Recepcion& r) {
        const std::stop_token& parada = r.parada;
        CURLM* multi = canal_.multi.get();
        std::stop_callback despertar(parada, [multi] { curl_multi_wakeup(multi); });
        while (enMulti_) {
            if (activos_ > 0) curl_multi_poll(multi, nullptr, 0, turnoMs(r), nullptr);
            if (activos_ == 0) break;
            if (parada.stop_requested()) {
                resultado_ = CURLE_ABORTED_BY_CALLBACK;
                quitar();
                return resultado_;
            }
            avanzar();
        }
        int pendientes = 0;
        while (CURLMsg* msg = curl_multi_info_read(canal_.multi.get(), &pendientes))
            if (msg->msg == CURLMSG_DONE) resultado_ = msg->data.result;
        quitar();
        return resultado_;
    }

  private:
    void avanzar() {
        if (curl_multi_perform(canal_.multi.get(), &activos_) == CURLM_OK) return;
        resultado_ = CURLE_FAILED_INIT;
        activos_ = 0;
    }
    void quitar() {
        if (enMulti_) curl_multi_remove_handle(canal_.multi.get(), canal_.easy.get());
        enMulti_ = false;
    }

    Canal& canal_;
    int activos_ = 1;
    bool enMulti_ = false;
    CURLcode resultado_ = CURLE_OK;
};

// Scheme, host and port as libcurl itself reads them from an address, the one it connects to.
struct Origen {
    std::string esquema, anfitrion, puerto;
    bool conUsuario = false;

    std::string texto() const { return esquema + "://" + anfitrion + ":" + puerto; }
    bool operator==(const Origen&) const = default;
};

std::optional<Origen> origenDe(const std::string& direccion) {
    UrlCurl u(curl_url());
    if (!u || curl_url_set(u.get(), CURLUPART_URL, direccion.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK)
        return std::nullopt;
    auto parte = [&](CURLUPart cual, unsigned int banderas) -> std::optional<std::string> {
        char* valor = nullptr;
        if (curl_url_get(u.get(), cual, &valor, banderas) != CURLUE_OK) return std::nullopt;
        std::string texto = valor;
        curl_free(valor);
        return texto;
    };
    auto esquema = parte(CURLUPART_SCHEME, 0), anfitrion = parte(CURLUPART_HOST, 0),
         puerto = parte(CURLUPART_PORT, CURLU_DEFAULT_PORT);
    if (!esquema || !anfitrion || !puerto) return std::nullopt;
    return Origen{minusculas(*esquema), minusculas(*anfitrion), *puerto,
                  parte(CURLUPART_USER, 0).has_value() || parte(CURLUPART_PASSWORD, 0).has_value()};
}

bool admitido(const Origen& o) { return !o.conUsuario && url::validarOrigen(o.texto()).ok(); }

// Why the redirect from `actual` to `destino` is not followed, if it is not. Only the target's
// origin is named: its query may carry the password.
std::optional<std::string> redireccionRechazada(const std::string& actual, const std::string& destino,
                                                const std::optional<Origen>& original, bool llevaClave) {
    const auto hacia = origenDe(destino);
    if (!hacia) return "redirección rechazada: la dirección de destino no es válida";
    const auto desde = origenDe(actual);
    const bool seguro = hacia->esquema == "https";
    const bool local = hacia->esquema == "http" && desde && desde->esquema == "http" && admitido(*desde);
    if (!admitido(*hacia) || !(seguro || local))
        return "redirección rechazada hacia " + hacia->texto() +
               ": solo se sigue hacia https, o hacia http en este equipo desde http en este equipo";
    if (llevaClave && (!original || *original != *hacia))
        return "redirección rechazada hacia " + hacia->texto() + ": la petición lleva la clave y es otro servicio";
    return std::nullopt;
}

bool esRedireccion(long estado) {
    return estado == 301 || estado == 302 || estado == 303 || estado == 307 || estado == 308;
}

Lista listaDe(const Cabeceras& cabeceras) {
    Lista lista;
    for (const auto& [nombre, valor] : cabeceras) {
        std::string linea = nombre + ": " + valor;
        curl_slist* nueva = curl_slist_append(lista.get(), linea.c_str());
        if (nueva) {
            lista.release();
            lista.reset(nueva);
        }
    }
    return lista;
}

// One attempt's hops: the address asked, the one each hop sends, and whom the redirects may reach.
struct Saltos {
    std::string direccion;
    std::string enviada = url::codificarParaEnvio(direccion);
    bool llevaClave = direccion.find("pwd=") != std::string::npos;
    std::optional<Origen> original{};  // told at the first redirect: most requests follow none
    int redirecciones = 0;

    // After a hop ended with `codigo`: nothing when it was a redirect to follow (to `enviada` now),
    // else the attempt's end, the last reply's status or why it failed.
    std::optional<Resultado<long>> concluir(CURL* easy, CURLcode codigo, const Recepcion& r) {
        if (codigo != CURLE_OK) return Fallo{direccion, motivoDe(codigo, r)};
        long estado = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &estado);
        if (auto m = rechazo(estado, r.codificacion)) return Fallo{direccion, *m};
        char* siguiente = nullptr;
        curl_easy_getinfo(easy, CURLINFO_REDIRECT_URL, &siguiente);
        if (!esRedireccion(estado) || !siguiente) return estado;
        if (redirecciones == kMaximoRedirecciones)
            return Fallo{direccion, "demasiadas redirecciones (mas de " + std::to_string(kMaximoRedirecciones) + ")"};
        std::string destino = siguiente;
        if (redirecciones == 0) original = origenDe(enviada);
        if (auto m = redireccionRechazada(enviada, destino, original, llevaClave)) return Fallo{direccion, *m};
        enviada = url::codificarParaEnvio(destino);
        ++redirecciones;
        return std::nullopt;
    }
};

// One attempt: the request and the redirects it may follow, set going by empezar() (sent, with
// `enviar`, as Ejecucion has it) and waited for by terminar(), which gives the last reply's
// status, its body left where `r` puts it, or why the attempt failed.
class Tentativa {
  public:
    Tentativa(const std::string& direccion, const Cabeceras& cabeceras, const TiemposCurl& tiempos, Recursos& recursos,
              Recepcion& r)
        : tiempos_(tiempos),
          recursos_(recursos),
          r_(r),
          prestamo_(recursos),
          saltos_{direccion},
          lista_(listaDe(cabeceras)) {
        if (const auto& fallo = recursos.confianza.fallo())
            fallo_ = Fallo{direccion, fallo->motivo};
        else if (!prestamo_.valido() || !recursos.compartido)
            fallo_ = Fallo{direccion, "no se pudo crear la petición"};
    }

    void empezar(bool enviar = false) {
        if (fallo_) return;
        CURL* easy = prestamo_.canal().easy.get();
        prepararPeticion(easy, recursos_.compartido.get(), saltos_.enviada, tiempos_, recursos_.confianza, r_);
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, lista_.get());
        ejecucion_.emplace(prestamo_.canal());
        ejecucion_->empezar(enviar);
    }

    Resultado<long> terminar(std::stop_token parada) {
        if (fallo_) return *fallo_;
        r_.parada = std::move(parada);
        while (true) {
            const CURLcode codigo = ejecucion_->completar(r_);
            ejecucion_.reset();
            if (codigo != CURLE_OK && r_.parada.stop_requested())
                return Fallo{saltos_.direccion, kTransferenciaCancelada};
            if (auto fin = saltos_.concluir(prestamo_.canal().easy.get(), codigo, r_)) return std::move(*fin);
            empezar();
        }
    }

  private:
    const TiemposCurl& tiempos_;
    Recursos& recursos_;
    Recepcion& r_;
    std::optional<Fallo> fallo_;
    Prestamo prestamo_;
    Saltos saltos_;
    Lista lista_;
    std::optional<Ejecucion> ejecucion_;  // last: out of the multi handle before its canal goes back
};

Resultado<long> intentar(const std::string& direccion, const Cabeceras& cabeceras, std::stop_token parada,
                         const TiemposCurl& tiempos, Recursos& recursos, Recepcion& r) {
    Tentativa tentativa(direccion, cabeceras, tiempos, recursos, r);
    tentativa.empezar();
    return tentativa.terminar(std::move(parada));
}

bool exito(long estado) { return estado >= 200 && estado < 300; }

Resultado<RespuestaHttp> concluirPedido(const std::string& direccion, const Exigencias& exigencias, const Recepcion& r,
                                        const Resultado<long>& estado, RespuestaHttp respuesta) {
    if (!estado) return estado.error();
    respuesta.estado = estado.valor();
    if (exigencias.texto && exito(respuesta.estado) && r.soloBlancos) return Fallo{direccion, "respuesta vacía"};
    return respuesta;
}

// A request, its attempt set going as it is made (sent, with `enviar`); pedir() waits for it at
// once.
class PeticionCurl final : public PeticionIniciada {
  public:
    PeticionCurl(std::string direccion, const Cabeceras& cabeceras, Exigencias exigencias, const TiemposCurl& tiempos,
                 Recursos& recursos, bool enviar)
        : direccion_(std::move(direccion)),
          exigencias_(exigencias),
          recepcion_{tiempos, false, exigencias.maximoCuerpo, &respuesta_.cuerpo},
          tentativa_(direccion_, cabeceras, tiempos, recursos, recepcion_) {
        tentativa_.empezar(enviar);
    }

    Resultado<RespuestaHttp> terminar(std::stop_token parada) override {
        auto estado = tentativa_.terminar(std::move(parada));
        return concluirPedido(direccion_, exigencias_, recepcion_, estado, std::move(respuesta_));
    }

  private:
    std::string direccion_;
    Exigencias exigencias_;
    RespuestaHttp respuesta_;
    Recepcion recepcion_;
    Tentativa tentativa_;
};

Fallo noSeEscribe(const std::string& direccion, const std::filesystem::path& ruta, const Fallo& f) {
    return Fallo{direccion, "no se puede escribir " + utf8DeRuta(ruta) + ": " + f.motivo};
}

// The target replaced from the temporary file when the download arrived whole, not empty, 2xx.
Resultado<> concluirDescarga(const std::string& direccion, const std::filesystem::path& ruta,
                             const Exigencias& exigencias, archivos::ArchivoTemporal& temporal, const Recepcion& r,
                             const Resultado<long>& estado) {
    if (!estado) {
        if (auto escrito = temporal.escribir({}); !escrito) return noSeEscribe(direccion, ruta, escrito.error());
        return estado.error();
    }
    if (!exito(estado.valor())) return Fallo{direccion, motivoEstado(estado.valor())};
    if (r.recibidos == 0 || (exigencias.texto && r.soloBlancos)) return Fallo{direccion, "respuesta vacía"};
    if (auto confirmado = temporal.confirmar(); !confirmado) return noSeEscribe(direccion, ruta, confirmado.error());
    return {};
}

}  // namespace

std::string motivoEstado(long estado) { return "estado HTTP " + std::to_string(estado); }

Fallo falloCertificados(const std::filesystem::path& ruta, const std::string& por) {
    std::string motivo = "no se pueden usar los certificados de ";
    motivo.append(utf8DeRuta(ruta)).append(": ").append(por);
    return Fallo{utf8DeRuta(ruta), motivo};
}

struct TransporteCurl::Transferencias : Recursos {
    using Recursos::Recursos;
};

TransporteCurl::TransporteCurl(TiemposCurl tiempos, Autoridades autoridades)
    : tiempos_(tiempos), transferencias_((iniciarCurl(), std::make_unique<Transferencias>(autoridades))) {
    CURLSH* compartido = transferencias_->compartido.get();
    curl_share_setopt(compartido, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
    curl_share_setopt(compartido, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
}

TransporteCurl::~TransporteCurl() = default;

Resultado<RespuestaHttp> TransporteCurl::pedir(const std::string& direccion, const Cabeceras& cabeceras,
                                               std::stop_token parada, const Exigencias& exigencias) {
    return PeticionCurl(direccion, cabeceras, exigencias, tiempos_, *transferencias_, false)
        .terminar(std::move(parada));
}

std::unique_ptr<PeticionIniciada> TransporteCurl::iniciar(std::string direccion, Cabeceras cabeceras,
                                                          Exigencias exigencias) {
    return std::make_unique<PeticionCurl>(std::move(direccion), cabeceras, exigencias, tiempos_, *transferencias_,
                                          true);
}

Resultado<> TransporteCurl::descargar(const std::string& direccion, const std::filesystem::path& ruta,
                                      std::stop_token parada, const Exigencias& exigencias) {
    archivos::ArchivoTemporal temporal(ruta);
    if (auto abierto = temporal.escribir({}); !abierto) return noSeEscribe(direccion, ruta, abierto.error());
    Recepcion r{tiempos_, true, exigencias.maximoCuerpo, nullptr, &temporal};
    auto estado = intentar(direccion, {}, std::move(parada), tiempos_, *transferencias_, r);
    return concluirDescarga(direccion, ruta, exigencias, temporal, r, estado);
}

namespace {

// One lane of a tanda: its handle and the transfer it is making, hop by hop.
struct Carril {
    Easy easy{curl_easy_init()};
    std::optional<Pedido> pedido;
    std::optional<Saltos> saltos;
    std::optional<Recepcion> recepcion;
    std::unique_ptr<archivos::ArchivoTemporal> temporal;
    RespuestaHttp respuesta;
    Lista lista;
    bool enMulti = false;

    bool ocupado() const { return pedido.has_value(); }
};

// Sets the lane up for its next hop and hands it to the multi handle.
Resultado<> lanzar(Carril& c, CURLM* multi, Recursos& recursos, const TiemposCurl& tiempos) {
    CURL* easy = c.easy.get();
    prepararPeticion(easy, recursos.compartido.get(), c.saltos->enviada, tiempos, recursos.confianza, *c.recepcion,
                     Conexion::persistente);
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, c.lista.get());
    if (curl_multi_add_handle(multi, easy) != CURLM_OK)
        return Fallo{c.pedido->direccion, "no se pudo crear la petición"};
    c.enMulti = true;
    return {};
}

// Starts the transfer `p` on the lane, or says at once why it cannot be made.
Resultado<> empezar(Carril& c, Pedido p, CURLM* multi, Recursos& recursos, const TiemposCurl& tiempos) {
    if (const auto& fallo = recursos.confianza.fallo()) return Fallo{p.direccion, fallo->motivo};
    if (!c.easy || !recursos.compartido) return Fallo{p.direccion, "no se pudo crear la petición"};
    c.respuesta = {};
    c.temporal.reset();
    const bool esDescarga = !p.destino.empty();
    if (esDescarga) {
        c.temporal = std::make_unique<archivos::ArchivoTemporal>(p.destino);
        if (auto abierto = c.temporal->escribir({}); !abierto) {
            auto fallo = noSeEscribe(p.direccion, p.destino, abierto.error());
            c.temporal.reset();
            return fallo;
        }
    }
    c.recepcion.emplace(Recepcion{tiempos, esDescarga, p.exigencias.maximoCuerpo,
                                  esDescarga ? nullptr : &c.respuesta.cuerpo, c.temporal.get()});
    c.saltos.emplace(Saltos{p.direccion});
    c.lista = listaDe(p.cabeceras);
    c.pedido = std::move(p);
    if (auto lanzado = lanzar(c, multi, recursos, tiempos); !lanzado) {
        c.pedido.reset();
        return lanzado;
    }
    return {};
}

// How the lane's transfer ended, once its last hop has.
Resultado<RespuestaHttp> desenlace(Carril& c, const Resultado<long>& estado) {
    const Pedido& p = *c.pedido;
    if (p.destino.empty())
        return concluirPedido(p.direccion, p.exigencias, *c.recepcion, estado, std::move(c.respuesta));
    auto descargado = concluirDescarga(p.direccion, p.destino, p.exigencias, *c.temporal, *c.recepcion, estado);
    if (!descargado) return descargado.error();
    return RespuestaHttp{estado.valor(), {}};
}

// The lanes of a tanda, taken out of their multi handle whatever way the tanda ends.
struct Carriles {
    CURLM* multi;
    std::vector<std::unique_ptr<Carril>> todos;

    ~Carriles() {
        for (auto& c : todos)
            if (c->enMulti) curl_multi_remove_handle(multi, c->easy.get());
    }
};

}  // namespace

void TransporteCurl::ejecutarTanda(Tanda& tanda, int carriles, std::stop_token parada) {
    Recursos& recursos = *transferencias_;
    carriles = std::max(1, carriles);
    // The kept connections serve one tanda at a time; one started while another runs opens its own.
    Multi propio;
    CURLM* multi = recursos.persistente.get();
    if (recursos.tandaEnCurso || !multi) {
        propio.reset(curl_multi_init());
        multi = propio.get();
    }
    if (!multi) {
        while (!tanda.acabado() && !parada.stop_requested()) {
            for (int i = 0; i < carriles; ++i)
                if (auto p = tanda.siguiente(i))
                    tanda.terminado(i, Fallo{p->direccion, "no se pudo crear la petición"});
            if (!tanda.acabado()) tanda.esperar();
        }
        return;
    }
    // Never more connections than lanes, to the service or in all.
    curl_multi_setopt(multi, CURLMOPT_MAX_HOST_CONNECTIONS, static_cast<long>(carriles));
    curl_multi_setopt(multi, CURLMOPT_MAX_TOTAL_CONNECTIONS, static_cast<long>(carriles));
    curl_multi_setopt(multi, CURLMOPT_MAXCONNECTS, static_cast<long>(carriles));
    curl_multi_setopt(multi, CURLMOPT_PIPELINING, CURLPIPE_MULTIPLEX);
    const bool guardadas = multi == recursos.persistente.get();
    if (guardadas) recursos.tandaEnCurso = true;
    struct Liberar {
        Recursos& r;
        bool guardadas;
        ~Liberar() {
            if (guardadas) r.tandaEnCurso = false;
        }
    } liberar{recursos, guardadas};

    Carriles enTanda{multi, {}};
    for (int i = 0; i < carriles; ++i) enTanda.todos.push_back(std::make_unique<Carril>());
    auto terminar = [&](int i, Resultado<RespuestaHttp> fin) {
        Carril& c = *enTanda.todos[static_cast<std::size_t>(i)];
        c.pedido.reset();
        c.temporal.reset();
        tanda.terminado(i, std::move(fin));
    };

    std::stop_callback despertar(parada, [multi] { curl_multi_wakeup(multi); });
    while (!tanda.acabado()) {
        if (parada.stop_requested()) {
            // What is under way is abandoned; its lanes' temporary files go with them.
            for (int i = 0; i < carriles; ++i) {
                Carril& c = *enTanda.todos[static_cast<std::size_t>(i)];
                if (!c.ocupado()) continue;
                if (c.enMulti) curl_multi_remove_handle(multi, c.easy.get());
                c.enMulti = false;
                terminar(i, Fallo{c.pedido->direccion, kTransferenciaCancelada});
            }
            return;
        }
        bool ocupado = false;
        bool libre = false;
        for (int i = 0; i < carriles; ++i) {
            Carril& c = *enTanda.todos[static_cast<std::size_t>(i)];
            if (!c.ocupado())
                if (auto p = tanda.siguiente(i))
                    if (auto empezado = empezar(c, std::move(*p), multi, recursos, tiempos_); !empezado)
                        tanda.terminado(i, empezado.error());
            ocupado = ocupado || c.ocupado();
            libre = libre || !c.ocupado();
        }
        if (!ocupado) {
            if (!tanda.acabado()) tanda.esperar();
            continue;
        }
        int activos = 0;
        if (curl_multi_perform(multi, &activos) != CURLM_OK) {
            for (int i = 0; i < carriles; ++i) {
                Carril& c = *enTanda.todos[static_cast<std::size_t>(i)];
                if (!c.ocupado()) continue;
                curl_multi_remove_handle(multi, c.easy.get());
                c.enMulti = false;
                const Resultado<long> fallo = Fallo{c.pedido->direccion, "fallo la transferencia"};
                terminar(i, desenlace(c, fallo));
            }
            continue;
        }
        bool alguno = false;
        int pendientes = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &pendientes)) {
            if (msg->msg != CURLMSG_DONE) continue;
            CURL* easy = msg->easy_handle;
            const CURLcode codigo = msg->data.result;
            for (int i = 0; i < carriles; ++i) {
                Carril& c = *enTanda.todos[static_cast<std::size_t>(i)];
                if (c.easy.get() != easy || !c.ocupado()) continue;
                curl_multi_remove_handle(multi, easy);
                c.enMulti = false;
                alguno = true;
                auto fin = c.saltos->concluir(easy, codigo, *c.recepcion);
                if (!fin) {
                    auto lanzado = lanzar(c, multi, recursos, tiempos_);
                    if (lanzado) break;
                    fin = Resultado<long>(lanzado.error());
                }
                terminar(i, desenlace(c, *fin));
                break;
            }
        }
        // A lane just freed asks for its next transfer at once; a free lane may be pausing, and
        // asks again soon; with every lane busy the transfers wake the wait, or a lane's idle limit.
        int turno = libre ? 10 : kTurnoMaximoMs;
        for (const auto& c : enTanda.todos)
            if (c->ocupado()) turno = std::min(turno, turnoMs(*c->recepcion));
        if (!alguno && activos > 0) curl_multi_poll(multi, nullptr, 0, turno, nullptr);
    }
}

}  // namespace orvendal
