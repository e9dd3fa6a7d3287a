#include "service/ClienteServicio.h"

#include "platform/Archivos.h"
#include "platform/Azar.h"
#include "platform/Texto.h"
#include "platform/Transporte.h"
#include "service/Contexto.h"
#include "service/Seguimiento.h"

namespace orvendal {
namespace {

const Cabeceras kCabeceras = {
    {"Content-type", "application/x-www-form-urlencoded"},
    {"Content-length", "0"},
    {"Connection", "close"},
};

constexpr int kLimiteSegundos = 90;

}  // namespace

std::string ClienteServicio::direccion(const std::string& url, const std::string& parametros, bool conAzar, long azar) {
    if (conAzar) return url + "?azar=" + std::to_string(azar) + "&" + parametros;
    if (parametros.size() > 2) return url + "?" + parametros;
    return url;
}

void ClienteServicio::empezarEspera() {
    if (!esperando_) ultimoSegundo_ = contexto_.reloj.ahora();
    esperando_ = true;
}

// Called while a transfer waits: the watchdog counts whole seconds and gives up waiting after 90
// of them; until then, pending events run.
void ClienteServicio::esperar() {
    if (!esperando_) return;
    const auto ahora = contexto_.reloj.ahora();
    while (ahora - ultimoSegundo_ >= std::chrono::seconds(1)) {
        ultimoSegundo_ += std::chrono::seconds(1);
        if (++segundos_ > kLimiteSegundos) {
            esperando_ = false;
            return;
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
        long azar = azar::numeroAzar(contexto_.azar());
        seguimiento_.eventos();
        r.direccion = direccion(url, parametros, conAzar, azar);
        auto http = contexto_.transporte.pedir(
            r.direccion, kCabeceras, [this] { esperar(); }, exigencias);
        ++r.intentos;
        seguimiento_.eventos();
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
        if (rechazados >= 4 || (!r.fallo && (r.texto == "NO" || r.texto == "SI"))) break;
    }
    esperando_ = false;
    return r;
}

Resultado<> ClienteServicio::descargarArchivo(const std::string& url, const std::filesystem::path& ruta) {
    seguimiento_.eventos();
    auto resultado = contexto_.transporte.descargar(url, ruta, {}, {});
    if (contexto_.ajustes.pausaMs > 0) contexto_.reloj.dormir(std::chrono::milliseconds(contexto_.ajustes.pausaMs));
    return resultado;
}

bool hayArchivo(const std::filesystem::path& ruta) {
    auto n = archivos::tamano(ruta);
    return n && *n > 8;
}

}  // namespace orvendal
