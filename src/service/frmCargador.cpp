/*
 * Sends one service request through the module's transport and repeats it while the reply is too
 * short. During each request the transport calls tic, which keeps the seconds count and the window
 * events going; conectar opens the loader before each attempt and closes it at the end.
 */
#include "service/frmCargador.h"

#include "platform/Azar.h"

namespace orvendal {
namespace {

const Cabeceras kCabeceras = {
    {"Content-type", "application/x-www-form-urlencoded"},
    {"Content-length", "0"},
    {"Connection", "close"},
};

}  // namespace

// With azar 42 and "a=1" the result is URL?azar=42&a=1; without the cache-buster, parameters of
// two characters or fewer are dropped.
std::string frmCargador::direccion(const std::string& URL, const std::string& parametros, bool azarT, long azar) {
    if (azarT) return URL + "?azar=" + std::to_string(azar) + "&" + parametros;
    if (parametros.size() > 2) return URL + "?" + parametros;
    return URL;
}

void frmCargador::abrir() {
    if (!abierto_) ultimoTic_ = std::chrono::steady_clock::now();
    abierto_ = true;
}

// Both timers at once: the watchdog counts seconds and closes the loader after 90 of them;
// while open, pending window events run.
void frmCargador::tic() {
    if (!abierto_) return;
    auto ahora = std::chrono::steady_clock::now();
    // Advancing by whole seconds keeps the remainder: after 2.5 s it counts 2 and leaves 0.5 s for
    // the next call.
    while (ahora - ultimoTic_ >= std::chrono::seconds(1)) {
        ultimoTic_ += std::chrono::seconds(1);
        if (++contadorSegundos_ > 90) {
            abierto_ = false;
            return;
        }
    }
    m_.eventos();
}

Respuesta frmCargador::conectar(const std::string& URL, const std::string& parametros, bool azarT) {
    Respuesta r;
    r.todosFallaron = true;
    int rechazados = 0;
    while (true) {
        abrir();
        long azar = azar::numeroAzar(m_.azar());
        m_.eventos();
        r.direccion = direccion(URL, parametros, azarT, azar);
        RespuestaHttp http = m_.transporte().get(r.direccion, kCabeceras, [this] { tic(); });
        ++r.intentos;
        m_.eventos();
        if (http.transporteOk) r.texto = std::move(http.cuerpo);
        r.fallo = !http.ok();
        r.motivo = http.error;
        if (!r.fallo) r.todosFallaron = false;
        // Length alone decides, so an error status with a long body also ends the loop, with fallo
        // set.
        if (r.texto.size() >= 8) break;
        ++rechazados;
        contadorSegundos_ = 0;
        if (r.texto == "NO" || r.texto == "SI" || rechazados >= 4) break;
    }
    abierto_ = false;
    return r;
}

}  // namespace orvendal
