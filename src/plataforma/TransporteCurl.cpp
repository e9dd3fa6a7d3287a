#include "plataforma/TransporteCurl.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

#include "plataforma/Archivos.h"
#include "plataforma/CarrilesCurl.h"
#include "plataforma/ManejadoresCurl.h"
#include "plataforma/MotivosCurl.h"
#include "plataforma/RecepcionCurl.h"
#include "plataforma/RecursosCurl.h"
#include "plataforma/TentativaCurl.h"

namespace orvendal {
namespace {

// A request, its attempt set going as it is made (sent, with `enviar`); pedir() waits for it at
// once.
class PeticionCurl final : public PeticionIniciada {
  public:
    PeticionCurl(std::string direccion, const Cabeceras& cabeceras, Exigencias exigencias, const TiemposCurl& tiempos,
                 RecursosCurl& recursos, bool enviar)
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

// With no multi handle a tanda's transfers all fail, as they are asked for.
void fallarTanda(Tanda& tanda, int carriles, const std::stop_token& parada) {
    while (!tanda.acabado() && !parada.stop_requested()) {
        for (int i = 0; i < carriles; ++i)
            if (auto p = tanda.siguiente(i)) tanda.terminado(i, Fallo{p->direccion, "no se pudo crear la petición"});
        if (!tanda.acabado()) tanda.esperar();
    }
}

}  // namespace

struct TransporteCurl::Transferencias : RecursosCurl {
    using RecursosCurl::RecursosCurl;
};

TransporteCurl::TransporteCurl(TiemposCurl tiempos, Autoridades autoridades)
    : tiempos_(tiempos), transferencias_((iniciarCurl(), std::make_unique<Transferencias>(autoridades))) {}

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
    Tentativa tentativa(direccion, {}, tiempos_, *transferencias_, r);
    tentativa.empezar();
    auto estado = tentativa.terminar(std::move(parada));
    return concluirDescarga(direccion, ruta, exigencias, temporal, r, estado);
}

void TransporteCurl::ejecutarTanda(Tanda& tanda, int carriles, std::stop_token parada) {
    RecursosCurl& recursos = *transferencias_;
    carriles = std::max(1, carriles);
    // The kept connections serve one tanda at a time. One started while another runs (work between
    // the other's items) runs on a canal's multi handle, whose CA store is parsed already; it goes
    // back only if no connection was kept in it, so that what this tanda opened closes with it.
    std::optional<Prestamo> prestamo;
    CURLM* multi = recursos.persistente.get();
    if (recursos.tandaEnCurso || !multi) {
        prestamo.emplace(recursos);
        multi = prestamo->valido() ? prestamo->canal().multi.get() : nullptr;
    }
    if (!multi) return fallarTanda(tanda, carriles, parada);
    // Never more connections than lanes, to the service or in all.
    curl_multi_setopt(multi, CURLMOPT_MAX_HOST_CONNECTIONS, static_cast<long>(carriles));
    curl_multi_setopt(multi, CURLMOPT_MAX_TOTAL_CONNECTIONS, static_cast<long>(carriles));
    curl_multi_setopt(multi, CURLMOPT_MAXCONNECTS, static_cast<long>(carriles));
    curl_multi_setopt(multi, CURLMOPT_PIPELINING, CURLPIPE_MULTIPLEX);
    const bool guardadas = multi == recursos.persistente.get();
    if (guardadas) recursos.tandaEnCurso = true;
    struct Liberar {
        RecursosCurl& r;
        bool guardadas;
        ~Liberar() {
            if (guardadas) r.tandaEnCurso = false;
        }
    } liberar{recursos, guardadas};
    Carriles enTanda(tanda, carriles, multi, recursos, tiempos_);
    enTanda.ejecutar(std::move(parada));
    if (prestamo && enTanda.guardoConexiones()) prestamo->descartar();
}

}  // namespace orvendal
