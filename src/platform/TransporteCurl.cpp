/*
 * Performs HTTP GETs with libcurl, into memory (pedir) or into a temporary file that replaces the
 * target only on success (descargar). Both build a handle with nuevaPeticion and run it with
 * ejecutar, while recibir delivers the bytes to a Destino on the caller's stack. That Destino must
 * outlive the transfer, as curl holds just a pointer to it. pedir returns whatever HTTP status
 * arrived; descargar refuses those outside 2xx.
 */
#include "platform/TransporteCurl.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

#include "platform/Archivos.h"
#include "platform/Url.h"

namespace orvendal {
namespace {

struct BorrarEasy {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct BorrarMulti {
    void operator()(CURLM* m) const { curl_multi_cleanup(m); }
};
struct BorrarLista {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};
using Easy = std::unique_ptr<CURL, BorrarEasy>;
using Multi = std::unique_ptr<CURLM, BorrarMulti>;
using Lista = std::unique_ptr<curl_slist, BorrarLista>;

// Global initialisation must happen once, before other curl calls; threads arriving together wait
// for the first.
void iniciarCurl() {
    static std::once_flag una;
    std::call_once(una, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Where the received bytes go: to memoria when it is set, up to maximo bytes, otherwise to
// archivo, which must then not be null.
struct Destino {
    std::string* memoria = nullptr;
    std::size_t maximo = 0;
    archivos::ArchivoTemporal* archivo = nullptr;
    // Tells a body over the limit from other write errors, which curl reports with the same code.
    bool excedido = false;
};

// Returning fewer bytes than were offered makes curl abort the transfer with a write error.
std::size_t recibir(char* datos, std::size_t tam, std::size_t n, void* usuario) {
    auto* destino = static_cast<Destino*>(usuario);
    std::size_t total = tam * n;
    if (destino->memoria) {
        // With a maximum of 10 and 8 bytes held, a block of 2 is accepted and a block of 3 is
        // refused whole.
        if (destino->memoria->size() + total > destino->maximo) {
            destino->excedido = true;
            return 0;
        }
        destino->memoria->append(datos, total);
        return total;
    }
    return destino->archivo->escribir({datos, total}) ? total : 0;
}

Easy nuevaPeticion(const std::string& direccion, const TiemposCurl& tiempos, Destino& destino) {
    Easy easy(curl_easy_init());
    CURL* c = easy.get();
    // curl copies the string, so the temporary may go at the end of the statement.
    curl_easy_setopt(c, CURLOPT_URL, url::codificarParaEnvio(direccion).c_str());
    // Otherwise curl would resolve "/./" and "/../" in the path before sending it.
    curl_easy_setopt(c, CURLOPT_PATH_AS_IS, 1L);
    curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(tiempos.conexion.count()));
    // Below 1 byte a second for the whole silence window counts as nothing received.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    // Milliseconds are rounded up to whole seconds, with a minimum of 1 because 0 would turn the
    // check off: 1500 gives 2 and 0 gives 1.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME,
                     static_cast<long>(std::max<long long>(1, (tiempos.silencio.count() + 999) / 1000)));
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, recibir);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &destino);
    return easy;
}

// Runs one transfer, letting the front end run its events about every 10 ms meanwhile.
CURLcode ejecutar(CURL* easy, const Espera& espera) {
    if (!espera) return curl_easy_perform(easy);
    Multi multi(curl_multi_init());
    curl_multi_add_handle(multi.get(), easy);
    int activos = 1;
    CURLcode resultado = CURLE_OK;
    while (activos > 0) {
        if (curl_multi_perform(multi.get(), &activos) != CURLM_OK) {
            resultado = CURLE_FAILED_INIT;
            break;
        }
        // The wait ends early when there is network activity, so espera may run more often than
        // every 10 ms.
        if (activos > 0) curl_multi_poll(multi.get(), nullptr, 0, 10, nullptr);
        espera();
    }
    int pendientes = 0;
    // The transfer's own result arrives as a message; the code of curl_multi_perform speaks only
    // for the multi handle.
    while (CURLMsg* msg = curl_multi_info_read(multi.get(), &pendientes))
        if (msg->msg == CURLMSG_DONE) resultado = msg->data.result;
    // The handle has to leave the multi before either of them is cleaned up.
    curl_multi_remove_handle(multi.get(), easy);
    return resultado;
}

std::string textoError(CURLcode codigo, const Destino& destino) {
    if (destino.excedido) return "respuesta demasiado grande";
    return curl_easy_strerror(codigo);
}

}  // namespace

std::string motivoEstado(long estado) { return "estado HTTP " + std::to_string(estado); }

TransporteCurl::TransporteCurl(TiemposCurl tiempos) : tiempos_(tiempos) { iniciarCurl(); }

Resultado<RespuestaHttp> TransporteCurl::pedir(const std::string& direccion, const Cabeceras& cabeceras,
                                               const Espera& espera, const Exigencias& exigencias) {
    RespuestaHttp respuesta;
    Destino destino{&respuesta.cuerpo, exigencias.maximoCuerpo};
    Easy easy = nuevaPeticion(direccion, tiempos_, destino);
    if (!easy) return Fallo{direccion, "no se pudo crear la peticion"};
    Lista lista;
    for (const auto& [nombre, valor] : cabeceras) {
        std::string linea = nombre + ": " + valor;
        // The append returns the head of the list, or null with the old list intact. From the
        // second header on that head is the pointer already owned, so it is released before reset,
        // which would otherwise free the list it is about to hold.
        curl_slist* nueva = curl_slist_append(lista.get(), linea.c_str());
        if (nueva) {
            lista.release();
            lista.reset(nueva);
        }
    }
    // curl does not copy the list: it must live until the transfer ends.
    curl_easy_setopt(easy.get(), CURLOPT_HTTPHEADER, lista.get());
    CURLcode codigo = ejecutar(easy.get(), espera);
    if (codigo != CURLE_OK) return Fallo{direccion, textoError(codigo, destino)};
    curl_easy_getinfo(easy.get(), CURLINFO_RESPONSE_CODE, &respuesta.estado);
    return respuesta;
}

Resultado<> TransporteCurl::descargar(const std::string& direccion, const std::filesystem::path& ruta,
                                      const Espera& espera, const Exigencias&) {
    archivos::ArchivoTemporal temporal(ruta);
    auto noSeEscribe = [&](const Fallo& f) {
        return Fallo{direccion, "no se puede escribir " + ruta.string() + ": " + f.motivo};
    };
    // An empty write shows whether the temporary file could be opened, before the network is used.
    if (auto abierto = temporal.escribir({}); !abierto) return noSeEscribe(abierto.error());
    Destino destino{nullptr, 0, &temporal};
    Easy easy = nuevaPeticion(direccion, tiempos_, destino);
    if (!easy) return Fallo{direccion, "no se pudo crear la peticion"};
    CURLcode codigo = ejecutar(easy.get(), espera);
    long estado = 0;
    curl_easy_getinfo(easy.get(), CURLINFO_RESPONSE_CODE, &estado);
    if (codigo != CURLE_OK) {
        // The file is asked first, so that a failed write gives its own reason and not curl's
        // general one.
        if (auto escrito = temporal.escribir({}); !escrito) return noSeEscribe(escrito.error());
        return Fallo{direccion, textoError(codigo, destino)};
    }
    // Returning before confirmar drops the temporary file and leaves the target as it was.
    if (estado < 200 || estado >= 300) return Fallo{direccion, motivoEstado(estado)};
    if (auto confirmado = temporal.confirmar(); !confirmado) return noSeEscribe(confirmado.error());
    return {};
}

}  // namespace orvendal
