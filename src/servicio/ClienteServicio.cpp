#include "servicio/ClienteServicio.h"

#include <algorithm>
#include <deque>
#include <utility>

#include "plataforma/Archivos.h"
#include "plataforma/Azar.h"
#include "plataforma/Texto.h"
#include "plataforma/Transporte.h"
#include "servicio/Contexto.h"
#include "servicio/ObservadorPeticiones.h"

namespace orvendal {
namespace {

const Cabeceras kCabeceras = {
    {"Content-type", "application/x-www-form-urlencoded"},
    {"Content-length", "0"},
    {"Connection", "close"},
};
// The same but for the connection, kept for more requests.
const Cabeceras kCabecerasPersistentes = {
    {"Content-type", "application/x-www-form-urlencoded"},
    {"Content-length", "0"},
};

constexpr int kIntentos = 4;
constexpr int kPasoPausaMs = 50;
// Items a tanda begins ahead of the first not yet delivered, per connection: a slow item holds
// back at most this many replies in memory.
constexpr std::size_t kAdelantoPorConexion = 8;

enum class Intento { aceptado, rechazado, agotado };

// One attempt's reply counted in `r`: accepted, rejected and to be asked again, or rejected for
// the last time. A failed attempt is rejected whatever its body: an error page is no answer.
Intento contarIntento(Respuesta& r, Resultado<RespuestaHttp> http, int& rechazados) {
    ++r.intentos;
    r.fallo.reset();
    if (!http) {
        r.fallo = Fallo{r.direccion, http.error().motivo};
    } else {
        r.texto = std::move(http.valor().cuerpo);
        if (!http->ok()) r.fallo = Fallo{r.direccion, motivoEstado(http->estado)};
    }
    if (r.fallo) ++r.fallidos;
    if (!r.fallo && r.texto.size() >= 8) return Intento::aceptado;
    ++rechazados;
    if (rechazados >= kIntentos || (!r.fallo && (r.texto == "NO" || r.texto == "SI"))) return Intento::agotado;
    return Intento::rechazado;
}

Respuesta comoRespuesta(const std::string& url, const Resultado<>& resultado) {
    Respuesta r;
    r.direccion = url;
    r.intentos = 1;
    if (!resultado) {
        r.fallo = resultado.error();
        r.fallidos = 1;
    }
    return r;
}

}  // namespace

std::string ClienteServicio::direccion(const std::string& url, const std::string& parametros, bool conAzar, long azar) {
    if (conAzar) return url + "?azar=" + std::to_string(azar) + "&" + parametros;
    if (parametros.size() > 2) return url + "?" + parametros;
    return url;
}

void ClienteServicio::pausar() {
    for (int resta = contexto_.ajustes.pausaMs; resta > 0 && !cancelado(); resta -= kPasoPausaMs)
        contexto_.reloj.dormir(std::chrono::milliseconds(std::min(resta, kPasoPausaMs)));
}

bool ClienteServicio::hayIntercalado() const { return contexto_.intercalado && contexto_.intercalado->pendiente(); }

void ClienteServicio::intercalar() {
    if (contexto_.intercalado) contexto_.intercalado->atender();
}

Respuesta ClienteServicio::consultar(const std::string& url, const std::string& parametros, bool conAzar) {
    if (conexiones() > 1) return pedirUno({url, parametros, conAzar});
    return pedir(url, parametros, conAzar, {});
}

Respuesta ClienteServicio::consultarLista(const std::string& url, const std::string& parametros) {
    Exigencias exigencias;
    exigencias.maximoCuerpo = kMaximoLista;
    if (conexiones() > 1) return pedirUno({url, parametros, true, exigencias});
    return pedir(url, parametros, true, exigencias);
}

Respuesta ClienteServicio::pedir(const std::string& url, const std::string& parametros, bool conAzar,
                                 const Exigencias& exigencias, std::optional<Adelantada> adelantada) {
    Respuesta r;
    int rechazados = 0;
    while (true) {
        if (cancelado() && !adelantada) {
            // Stopped before this attempt: nothing more is asked, and the reply has failed.
            if (r.direccion.empty()) r.direccion = url;
            r.fallo = Fallo{r.direccion, kTransferenciaCancelada};
            ++r.intentos;
            ++r.fallidos;
            break;
        }
        if (alIntentar) alIntentar(rechazados + 1, kIntentos);
        Reloj::Instante inicio{};
        auto http = [&] {
            if (adelantada) {
                Adelantada a = std::move(*std::exchange(adelantada, std::nullopt));
                r.direccion = std::move(a.direccion);
                inicio = a.inicio;
                return a.peticion->terminar(parada_);
            }
            long azar = azar::numeroAzar(contexto_.azar());
            r.direccion = direccion(url, parametros, conAzar, azar);
            inicio = contexto_.reloj.ahora();
            return contexto_.transporte.pedir(r.direccion, kCabeceras, parada_, exigencias);
        }();
        avisarPeticion(contexto_.peticiones, contexto_.reloj, inicio, r.direccion, http ? http->estado : 0,
                       http ? std::string_view() : std::string_view(http.error().motivo));
        const Intento intento = contarIntento(r, std::move(http), rechazados);
        if (intento != Intento::rechazado || cancelado()) break;
    }
    return r;
}

// The first attempt of `paso`, a request, sent now; its address takes its cache-buster now, as
// the next request's would.
ClienteServicio::Adelantada ClienteServicio::adelantar(const Encargo& paso) {
    Adelantada a;
    a.direccion = direccion(paso.url, paso.parametros, paso.conAzar, azar::numeroAzar(contexto_.azar()));
    a.inicio = contexto_.reloj.ahora();
    a.peticion = contexto_.transporte.iniciar(a.direccion, kCabeceras, paso.exigencias);
    return a;
}

Resultado<> ClienteServicio::descargarArchivo(const std::string& url, const std::filesystem::path& ruta) {
    if (conexiones() > 1) return pedirUno({url, {}, false, {}, ruta}).resultado();
    if (cancelado()) return Fallo{url, kTransferenciaCancelada};
    const auto inicio = contexto_.reloj.ahora();
    auto resultado = contexto_.transporte.descargar(url, ruta, parada_, {});
    avisarPeticion(contexto_.peticiones, contexto_.reloj, inicio, url, 0,
                   resultado ? std::string_view() : std::string_view(resultado.error().motivo));
    pausar();
    return resultado;
}

int ClienteServicio::conexiones() const { return std::clamp(contexto_.ajustes.conexiones, 1, kMaximoConexiones); }

// The tanda of a stage over kept connections: which items are under way, and which connection
// pauses until when.
class ClienteServicio::Reparto final : public Tanda {
  public:
    Reparto(ClienteServicio& cliente, const Encargos& encargos, int carriles)
        : cliente_(cliente), encargos_(encargos), adelanto_(kAdelantoPorConexion * static_cast<std::size_t>(carriles)) {
        cliente.pausas_.resize(static_cast<std::size_t>(std::max(carriles, static_cast<int>(cliente.pausas_.size()))));
    }

    std::optional<Pedido> siguiente(int carril) override {
        if (cliente_.cancelado()) return std::nullopt;
        if (cliente_.contexto_.reloj.ahora() < cliente_.pausas_[static_cast<std::size_t>(carril)]) return std::nullopt;
        // An item under way whose next request waits goes first: a retry, or its next step.
        for (std::size_t k = 0; k < enCurso_.size(); ++k)
            if (enCurso_[k].paso && enCurso_[k].carril < 0 && !enCurso_[k].listo) return lanzar(k, carril);
        while (empezados_ < encargos_.cuantos && empezados_ - entregados_ < adelanto_) {
            const std::size_t i = empezados_++;
            enCurso_.emplace_back();
            if (encargos_.empezar) encargos_.empezar(i);
            enCurso_.back().paso = encargos_.primero(i);
            if (enCurso_.back().paso) return lanzar(enCurso_.size() - 1, carril);
            enCurso_.back().listo = true;
            entregarListos();
        }
        return std::nullopt;
    }

    void terminado(int carril, Resultado<RespuestaHttp> desenlace) override {
        auto e =
            std::find_if(enCurso_.begin(), enCurso_.end(), [carril](const Elemento& x) { return x.carril == carril; });
        if (e == enCurso_.end()) return;
        e->carril = -1;
        // Ended by the stop: nothing of it is told; the items whose steps had all ended are
        // delivered once the tanda is over (entregarCompletos).
        if (cliente_.cancelado()) return;
        const std::size_t i = entregados_ + static_cast<std::size_t>(e - enCurso_.begin());
        avisarPeticion(cliente_.contexto_.peticiones, cliente_.contexto_.reloj, e->inicio,
                       e->paso->destino.empty() ? e->actual.direccion : e->paso->url,
                       desenlace && e->paso->destino.empty() ? desenlace->estado : 0,
                       desenlace ? std::string_view() : std::string_view(desenlace.error().motivo));
        if (!e->paso->destino.empty()) {
            e->actual = comoRespuesta(e->paso->url, desenlace ? Resultado<>() : Resultado<>(desenlace.error()));
            cliente_.pausas_[static_cast<std::size_t>(carril)] =
                cliente_.contexto_.reloj.ahora() + std::chrono::milliseconds(cliente_.contexto_.ajustes.pausaMs);
        } else if (contarIntento(e->actual, std::move(desenlace), e->rechazados) == Intento::rechazado) {
            return;
        }
        std::optional<Encargo> despues;
        if (encargos_.despues) despues = encargos_.despues(i, e->actual);
        e->hechas.push_back(std::move(e->actual));
        e->actual = {};
        e->rechazados = 0;
        e->paso = std::move(despues);
        e->listo = !e->paso;
        entregarListos();
    }

    // Stopped: the items whose every step ended before the stop are delivered all the same, in
    // item order, past those the stop cut short; their files are already in place.
    void entregarCompletos() {
        for (std::size_t k = 0; k < enCurso_.size(); ++k)
            if (enCurso_[k].listo) encargos_.entregar(entregados_ + k, enCurso_[k].hechas);
        enCurso_.clear();
    }

    bool acabado() const override {
        if (entregados_ == encargos_.cuantos) return true;
        return cliente_.cancelado() &&
               std::none_of(enCurso_.begin(), enCurso_.end(), [](const Elemento& e) { return e.carril >= 0; });
    }

    void esperar() override {
        // Nothing under way: every lane that could ask pauses; the nearest pause is slept.
        Reloj& reloj = cliente_.contexto_.reloj;
        const auto ahora = reloj.ahora();
        std::optional<Reloj::Instante> cercana;
        for (const auto& hasta : cliente_.pausas_)
            if (hasta > ahora && (!cercana || hasta < *cercana)) cercana = hasta;
        if (!cercana) return;
        const auto resta = std::chrono::ceil<std::chrono::milliseconds>(*cercana - ahora);
        reloj.dormir(std::min(resta, std::chrono::milliseconds(kPasoPausaMs)));
    }

  private:
    struct Elemento {
        std::optional<Encargo> paso;  // the step under way or to be made
        Respuesta actual;             // that step's attempts so far
        int rechazados = 0;
        std::vector<Respuesta> hechas;
        int carril = -1;           // the lane its request is on, if one is
        Reloj::Instante inicio{};  // when that request began
        bool listo = false;
    };

    Pedido lanzar(std::size_t k, int carril) {
        Elemento& e = enCurso_[k];
        e.carril = carril;
        e.inicio = cliente_.contexto_.reloj.ahora();
        const Encargo& paso = *e.paso;
        if (!paso.destino.empty()) return Pedido{paso.url, {}, paso.exigencias, paso.destino};
        e.actual.direccion =
            direccion(paso.url, paso.parametros, paso.conAzar, azar::numeroAzar(cliente_.contexto_.azar()));
        return Pedido{e.actual.direccion, kCabecerasPersistentes, paso.exigencias};
    }

    void entregarListos() {
        while (!enCurso_.empty() && enCurso_.front().listo && !cliente_.cancelado()) {
            std::vector<Respuesta> hechas = std::move(enCurso_.front().hechas);
            enCurso_.pop_front();
            encargos_.entregar(entregados_++, hechas);
            if (cliente_.hayIntercalado()) cliente_.intercalar();
        }
    }

    ClienteServicio& cliente_;
    const Encargos& encargos_;
    const std::size_t adelanto_;
    std::deque<Elemento> enCurso_;  // items begun and not yet delivered, from entregados_ on
    std::size_t empezados_ = 0, entregados_ = 0;
};

void ClienteServicio::encargar(const Encargos& encargos) {
    const int n = conexiones();
    if (n > 1) {
        Reparto reparto(*this, encargos, n);
        contexto_.transporte.ejecutarTanda(reparto, n, parada_);
        if (cancelado()) reparto.entregarCompletos();
        return;
    }
    // The next item's first request, when it is one, is sent before an item is delivered (its
    // pages stored), and its reply taken after: still one at a time and in the same order, and the
    // next item told of as it begins, after. Not when work waits to run between items: it runs
    // with nothing of this tanda under way.
    std::optional<Encargo> paso;
    std::size_t pedido = 0;  // items whose first step has been asked for
    std::optional<Adelantada> adelantada;
    for (std::size_t i = 0; i < encargos.cuantos && !cancelado(); ++i) {
        if (encargos.empezar) encargos.empezar(i);
        if (pedido == i) {
            paso = encargos.primero(i);
            pedido = i + 1;
        }
        std::vector<Respuesta> hechas;
        while (paso) {
            Respuesta r = paso->destino.empty() ? pedir(paso->url, paso->parametros, paso->conAzar, paso->exigencias,
                                                        std::exchange(adelantada, std::nullopt))
                                                : comoRespuesta(paso->url, descargarArchivo(paso->url, paso->destino));
            std::optional<Encargo> despues;
            if (encargos.despues) despues = encargos.despues(i, r);
            hechas.push_back(std::move(r));
            paso = std::move(despues);
        }
        // An item the stop cut short is not delivered: it stores nothing, and fails nothing.
        if (cancelado()) break;
        const bool intercalado = hayIntercalado();
        if (i + 1 < encargos.cuantos && !intercalado) {
            paso = encargos.primero(i + 1);
            pedido = i + 2;
            if (paso && paso->destino.empty()) adelantada = adelantar(*paso);
        }
        encargos.entregar(i, hechas);
        if (intercalado) intercalar();
    }
}

Respuesta ClienteServicio::pedirUno(const Encargo& encargo) {
    Respuesta respuesta;
    encargar({1,
              [&](std::size_t) { return std::optional<Encargo>(encargo); },
              {},
              [&](std::size_t, std::vector<Respuesta>& hechas) { respuesta = std::move(hechas.front()); }});
    return respuesta;
}

bool hayArchivo(const std::filesystem::path& ruta) {
    auto n = archivos::tamano(ruta);
    return n && *n > 8;
}

}  // namespace orvendal
