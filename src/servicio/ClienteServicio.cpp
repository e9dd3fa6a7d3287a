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
    return pedirUno({url, parametros, conAzar});
}

Respuesta ClienteServicio::consultarLista(const std::string& url, const std::string& parametros) {
    Exigencias exigencias;
    exigencias.maximoCuerpo = kMaximoLista;
    return pedirUno({url, parametros, true, exigencias});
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
    return pedirUno({url, {}, false, {}, ruta}).resultado();
}

int ClienteServicio::conexiones() const { return std::clamp(contexto_.ajustes.conexiones, 1, kMaximoConexiones); }

// The scheduler of every request the client makes: the items of a tanda on its lanes, which are
// under way, and which lane pauses until when. Items begin in order, up to kAdelantoPorConexion a
// lane ahead of the first not yet delivered, and are delivered in order; a lane makes one request
// at a time, an item's retries and next steps before any new item.
//
// One lane is the faithful mode: the service asked as it always has been, one connection a
// request, closed after it ("Connection: close"), one request at a time. Nothing else could go on
// meanwhile, so the pause after a file is slept at once, and the next item's first request, on a
// connection of its own, is sent before an item is delivered and its reply taken after, the next
// item told of as it begins, after. More lanes keep their connections open for the next request,
// each lane pausing on its own after a file.
class ClienteServicio::Reparto final : public Tanda {
  public:
    Reparto(ClienteServicio& cliente, const Encargos& encargos, int carriles)
        : cliente_(cliente),
          encargos_(encargos),
          adelanto_(kAdelantoPorConexion * static_cast<std::size_t>(carriles)),
          propias_(carriles == 1) {
        cliente.pausas_.resize(static_cast<std::size_t>(std::max(carriles, static_cast<int>(cliente.pausas_.size()))));
    }

    std::optional<Pedido> siguiente(int carril) override {
        while (!cliente_.cancelado() && cliente_.contexto_.reloj.ahora() >= cliente_.pausas_[indice(carril)]) {
            if (auto k = porLanzar()) {
                if (!enCurso_[*k].adelantada) return lanzar(*k, carril);
                // Sent ahead, on the one lane there is: waited for as that lane asks, free.
                tomarAdelantada(*k, carril);
                continue;
            }
            if (!empezarElemento()) break;
        }
        return std::nullopt;
    }

    void terminado(int carril, Resultado<RespuestaHttp> desenlace) override {
        auto e =
            std::find_if(enCurso_.begin(), enCurso_.end(), [carril](const Elemento& x) { return x.carril == carril; });
        if (e == enCurso_.end()) return;
        e->carril = -1;
        const std::size_t i = entregados_ + static_cast<std::size_t>(e - enCurso_.begin());
        avisarPeticion(cliente_.contexto_.peticiones, cliente_.contexto_.reloj, e->inicio,
                       e->paso->destino.empty() ? e->actual.direccion : e->paso->url,
                       desenlace && e->paso->destino.empty() ? desenlace->estado : 0,
                       desenlace ? std::string_view() : std::string_view(desenlace.error().motivo));
        bool otraVez = false;
        if (!e->paso->destino.empty()) {
            e->actual = comoRespuesta(e->paso->url, desenlace ? Resultado<>() : Resultado<>(desenlace.error()));
            pausarTrasArchivo(carril);
        } else {
            otraVez = contarIntento(e->actual, std::move(desenlace), e->rechazados) == Intento::rechazado;
        }
        // Ended by the stop, or to be asked again: nothing of it is told yet. The items whose steps
        // had all ended before a stop are delivered once the tanda is over (entregarCompletos).
        if (otraVez || cliente_.cancelado()) return;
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
            if (enCurso_[k].listo && enCurso_[k].contado) encargos_.entregar(entregados_ + k, enCurso_[k].hechas);
        enCurso_.clear();
    }

    // What the first item not delivered had come to when the stop cut it short: its step's
    // attempts so far, or a failed one when none was made.
    Respuesta cortado(const std::string& url) const {
        if (!enCurso_.empty() && enCurso_.front().actual.intentos > 0) return enCurso_.front().actual;
        return comoRespuesta(url, Fallo{url, kTransferenciaCancelada});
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
        int carril = -1;                       // the lane its request is on, if one is
        Reloj::Instante inicio{};              // when that request began
        std::optional<Adelantada> adelantada;  // its first request, sent ahead of its turn
        bool listo = false;
        bool contado = true;  // its front end told it began
    };

    static std::size_t indice(int carril) { return static_cast<std::size_t>(carril); }

    // The first item under way whose next request waits for a lane.
    std::optional<std::size_t> porLanzar() const {
        for (std::size_t k = 0; k < enCurso_.size(); ++k)
            if (enCurso_[k].paso && enCurso_[k].carril < 0 && !enCurso_[k].listo) return k;
        return std::nullopt;
    }

    // Begins the next item, told first, when the lanes are not too far ahead; whether one began.
    bool empezarElemento() {
        if (empezados_ >= encargos_.cuantos || empezados_ - entregados_ >= adelanto_) return false;
        const std::size_t i = empezados_++;
        enCurso_.emplace_back();
        if (encargos_.empezar) encargos_.empezar(i);
        enCurso_.back().paso = encargos_.primero(i);
        if (!enCurso_.back().paso) {
            enCurso_.back().listo = true;
            entregarListos();
        }
        return true;
    }

    Pedido lanzar(std::size_t k, int carril) {
        Elemento& e = enCurso_[k];
        e.carril = carril;
        const Encargo& paso = *e.paso;
        if (!paso.destino.empty()) {
            e.inicio = cliente_.contexto_.reloj.ahora();
            return Pedido{paso.url, {}, paso.exigencias, paso.destino, propias_};
        }
        if (cliente_.alIntentar) cliente_.alIntentar(e.rechazados + 1, kIntentos);
        e.inicio = cliente_.contexto_.reloj.ahora();
        e.actual.direccion =
            direccion(paso.url, paso.parametros, paso.conAzar, azar::numeroAzar(cliente_.contexto_.azar()));
        return Pedido{
            e.actual.direccion, propias_ ? kCabeceras : kCabecerasPersistentes, paso.exigencias, {}, propias_};
    }

    // The request item k sent ahead, its reply taken now on `carril`, as if the lane had made it.
    void tomarAdelantada(std::size_t k, int carril) {
        Elemento& e = enCurso_[k];
        Adelantada a = std::move(*std::exchange(e.adelantada, std::nullopt));
        e.carril = carril;
        if (cliente_.alIntentar) cliente_.alIntentar(e.rechazados + 1, kIntentos);
        e.actual.direccion = std::move(a.direccion);
        e.inicio = a.inicio;
        terminado(carril, a.peticion->terminar(cliente_.parada_));
    }

    void pausarTrasArchivo(int carril) {
        if (propias_) return cliente_.pausar();
        cliente_.pausas_[indice(carril)] =
            cliente_.contexto_.reloj.ahora() + std::chrono::milliseconds(cliente_.contexto_.ajustes.pausaMs);
    }

    // With the one lane free, the item after the one about to be delivered begins untold, its
    // first request, when it is one, sent now.
    void adelantarSiguiente() {
        if (!propias_ || empezados_ >= encargos_.cuantos || empezados_ != entregados_ + 1) return;
        const std::size_t i = empezados_++;
        enCurso_.emplace_back();
        Elemento& e = enCurso_.back();
        e.contado = false;
        e.paso = encargos_.primero(i);
        if (!e.paso)
            e.listo = true;
        else if (e.paso->destino.empty())
            e.adelantada = cliente_.adelantar(*e.paso);
    }

    // Work queued to run between items runs after one is delivered, with nothing of this tanda's
    // sent ahead; with none, the next item's first request travels while it is delivered.
    void entregarListos() {
        while (!enCurso_.empty() && enCurso_.front().listo && !cliente_.cancelado()) {
            const bool intercalado = cliente_.hayIntercalado();
            if (!intercalado) adelantarSiguiente();
            std::vector<Respuesta> hechas = std::move(enCurso_.front().hechas);
            enCurso_.pop_front();
            encargos_.entregar(entregados_++, hechas);
            if (intercalado) cliente_.intercalar();
            for (std::size_t k = 0; k < enCurso_.size() && !cliente_.cancelado(); ++k) {
                if (enCurso_[k].contado) continue;
                enCurso_[k].contado = true;
                if (encargos_.empezar) encargos_.empezar(entregados_ + k);
            }
        }
    }

    ClienteServicio& cliente_;
    const Encargos& encargos_;
    const std::size_t adelanto_;
    const bool propias_;            // the faithful mode: each request on a connection of its own
    std::deque<Elemento> enCurso_;  // items begun and not yet delivered, from entregados_ on
    std::size_t empezados_ = 0, entregados_ = 0;
};

void ClienteServicio::encargar(const Encargos& encargos) {
    Reparto reparto(*this, encargos, conexiones());
    contexto_.transporte.ejecutarTanda(reparto, conexiones(), parada_);
    if (cancelado()) reparto.entregarCompletos();
}

Respuesta ClienteServicio::pedirUno(const Encargo& encargo) {
    std::optional<Respuesta> respuesta;
    const Encargos uno{1,
                       [&](std::size_t) { return std::optional<Encargo>(encargo); },
                       {},
                       [&](std::size_t, std::vector<Respuesta>& hechas) { respuesta = std::move(hechas.front()); }};
    Reparto reparto(*this, uno, conexiones());
    contexto_.transporte.ejecutarTanda(reparto, conexiones(), parada_);
    if (!respuesta && cancelado()) {
        Respuesta cortado = reparto.cortado(encargo.url);
        reparto.entregarCompletos();  // its steps may all have ended before the stop
        if (!respuesta) respuesta = std::move(cortado);
    }
    return std::move(respuesta).value_or(Respuesta{});
}

bool hayArchivo(const std::filesystem::path& ruta) {
    auto n = archivos::tamano(ruta);
    return n && *n > 8;
}

}  // namespace orvendal
