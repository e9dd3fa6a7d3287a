/*
 * Asks the service through the transport and repeats a request until its answer is usable or four
 * attempts are rejected. consultar and consultarLista both end in pedir, which builds the address
 * and reports to avisarPeticion on each attempt. While a transfer waits, esperar runs the pending
 * events and moves the watchdog, whose state it shares with pedir. descargarArchivo stays outside
 * that loop: one attempt, then a pause.
 */
#include "service/ClienteServicio.h"

#include <algorithm>

#include "platform/Archivos.h"
#include "platform/Azar.h"
#include "platform/Texto.h"
#include "platform/Transporte.h"
#include "service/Contexto.h"
#include "service/ObservadorPeticiones.h"
#include "service/Seguimiento.h"

namespace orvendal {
namespace {

const Cabeceras kCabeceras = {
    {"Content-type", "application/x-www-form-urlencoded"},
    {"Content-length", "0"},
    {"Connection", "close"},
};

constexpr int kLimiteSegundos = 90;
constexpr int kPasoPausaMs = 50;

}  // namespace

// With url "/a", azar 7 and parametros "x=1" the result is "/a?azar=7&x=1". Without the random
// number, parameters of two characters or fewer are left out, question mark included.
std::string ClienteServicio::direccion(const std::string& url, const std::string& parametros, bool conAzar, long azar) {
    if (conAzar) return url + "?azar=" + std::to_string(azar) + "&" + parametros;
    if (parametros.size() > 2) return url + "?" + parametros;
    return url;
}

void ClienteServicio::empezarEspera() {
    // The mark is set only when the watchdog is off, so a retry goes on from the earlier mark and
    // keeps the part of a second already waited.
    if (!esperando_) ultimoSegundo_ = contexto_.reloj.ahora();
    esperando_ = true;
}

// Called while a transfer waits: the watchdog counts whole seconds and stops counting after 90 of
// them. Pending events run whatever it counts, so the window never freezes on a slow reply.
void ClienteServicio::esperar() {
    if (esperando_) {
        const auto ahora = contexto_.reloj.ahora();
        while (esperando_ && ahora - ultimoSegundo_ >= std::chrono::seconds(1)) {
            // The mark moves by whole seconds and not up to the present, so fractions add up:
            // after 2.5 seconds two are counted and the half waits for the next call.
            ultimoSegundo_ += std::chrono::seconds(1);
            if (++segundos_ > kLimiteSegundos) esperando_ = false;
        }
    }
    seguimiento_.eventos();
}

Respuesta ClienteServicio::consultar(const std::string& url, const std::string& parametros, bool conAzar) {
    return pedir(url, parametros, conAzar, {});
}

Respuesta ClienteServicio::consultarLista(const std::string& url, const std::string& parametros) {
    Exigencias exigencias;
    exigencias.maximoCuerpo = kMaximoLista;
    return pedir(url, parametros, true, exigencias);
}

Respuesta ClienteServicio::pedir(const std::string& url, const std::string& parametros, bool conAzar,
                                 const Exigencias& exigencias) {
    Respuesta r;
    int rechazados = 0;
    segundos_ = 0;
    while (true) {
        empezarEspera();
        // A new number is drawn for each attempt, so with conAzar a retry goes out under another
        // address than the one before.
        long azar = azar::numeroAzar(contexto_.azar());
        seguimiento_.eventos();
        r.direccion = direccion(url, parametros, conAzar, azar);
        const auto inicio = contexto_.reloj.ahora();
        auto http = contexto_.transporte.pedir(
            r.direccion, kCabeceras, [this] { esperar(); }, exigencias);
        // An attempt that got no reply is reported with status 0 and the transport's reason.
        avisarPeticion(contexto_.peticiones, contexto_.reloj, inicio, r.direccion, http ? http->estado : 0,
                       http ? std::string_view() : std::string_view(http.error().motivo));
        ++r.intentos;
        seguimiento_.eventos();
        // fallo describes the last attempt alone, while intentos and fallidos add up over all of
        // them.
        r.fallo.reset();
        if (!http) {
            r.fallo = Fallo{r.direccion, http.error().motivo};
        } else {
            r.texto = std::move(http.valor().cuerpo);
            if (!http->ok()) r.fallo = Fallo{r.direccion, motivoEstado(http->estado)};
        }
        if (r.fallo) ++r.fallidos;
        // A failed attempt is rejected whatever its body: an error page is no answer.
        if (!r.fallo && r.texto.size() >= 8) break;
        ++rechazados;
        segundos_ = 0;
        // "NO" and "SI" are whole answers although shorter than eight bytes. Another short text,
        // such as "ERROR", is asked for again until the fourth rejection, and then returned with
        // no fallo.
        if (rechazados >= 4 || (!r.fallo && (r.texto == "NO" || r.texto == "SI"))) break;
    }
    // With the watchdog off, the next request sets a mark of its own.
    esperando_ = false;
    return r;
}

Resultado<> ClienteServicio::descargarArchivo(const std::string& url, const std::filesystem::path& ruta) {
    seguimiento_.eventos();
    const auto inicio = contexto_.reloj.ahora();
    // Events run during the file's transfer too, as they do while the service is asked.
    auto resultado = contexto_.transporte.descargar(url, ruta, [this] { seguimiento_.eventos(); }, {});
    avisarPeticion(contexto_.peticiones, contexto_.reloj, inicio, url, 0,
                   resultado ? std::string_view() : std::string_view(resultado.error().motivo));
    // The pause is slept in short steps with the events run between them.
    for (int resta = contexto_.ajustes.pausaMs; resta > 0; resta -= kPasoPausaMs) {
        // The last step is cut to what remains: a pausaMs of 120 sleeps 50, 50 and 20 ms. Zero
        // skips the pause, while a failed download still goes through it.
        contexto_.reloj.dormir(std::chrono::milliseconds(std::min(resta, kPasoPausaMs)));
        seguimiento_.eventos();
    }
    return resultado;
}

bool hayArchivo(const std::filesystem::path& ruta) {
    auto n = archivos::tamano(ruta);
    // A size that can't be read counts as no file, and so does a file of eight bytes or fewer.
    return n && *n > 8;
}

}  // namespace orvendal
