#include "plataforma/CarrilesCurl.h"

#include <algorithm>
#include <utility>

#include "plataforma/Archivos.h"
#include "plataforma/MotivosCurl.h"

namespace orvendal {

Carriles::Carriles(Tanda& tanda, int cuantos, CURLM* multi, RecursosCurl& recursos, const TiemposCurl& tiempos)
    : tanda_(tanda), multi_(multi), recursos_(recursos), tiempos_(tiempos) {
    for (int i = 0; i < cuantos; ++i) todos_.push_back(std::make_unique<Carril>());
}

Carriles::~Carriles() {
    for (auto& c : todos_)
        if (c->enMulti) curl_multi_remove_handle(multi_, c->easy.get());
}

Resultado<> Carriles::lanzar(Carril& c) {
    CURL* easy = c.easy.get();
    prepararPeticion(easy, recursos_.compartido.get(), c.saltos->enviada, tiempos_, recursos_.confianza, *c.recepcion,
                     c.pedido->conexionPropia ? Conexion::propia : Conexion::persistente);
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, c.lista.get());
    guardo_ = guardo_ || !c.pedido->conexionPropia;
    if (curl_multi_add_handle(multi_, easy) != CURLM_OK)
        return Fallo{c.pedido->direccion, "no se pudo crear la petición"};
    c.enMulti = true;
    return {};
}

Resultado<> Carriles::empezar(Carril& c, Pedido p) {
    if (const auto& fallo = recursos_.confianza.fallo()) return Fallo{p.direccion, fallo->motivo};
    if (!c.easy || !recursos_.compartido) return Fallo{p.direccion, "no se pudo crear la petición"};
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
    c.recepcion.emplace(Recepcion{tiempos_, esDescarga, p.exigencias.maximoCuerpo,
                                  esDescarga ? nullptr : &c.respuesta.cuerpo, c.temporal.get()});
    c.saltos.emplace(Saltos{p.direccion});
    c.lista = listaDe(p.cabeceras);
    c.pedido = std::move(p);
    if (auto lanzado = lanzar(c); !lanzado) {
        c.pedido.reset();
        return lanzado;
    }
    return {};
}

Resultado<RespuestaHttp> Carriles::desenlace(Carril& c, const Resultado<long>& estado) {
    const Pedido& p = *c.pedido;
    if (p.destino.empty())
        return concluirPedido(p.direccion, p.exigencias, *c.recepcion, estado, std::move(c.respuesta));
    auto descargado = concluirDescarga(p.direccion, p.destino, p.exigencias, *c.temporal, *c.recepcion, estado);
    if (!descargado) return descargado.error();
    return RespuestaHttp{estado.valor(), {}};
}

void Carriles::terminar(int i, Resultado<RespuestaHttp> fin) {
    Carril& c = carril(i);
    c.pedido.reset();
    c.temporal.reset();
    tanda_.terminado(i, std::move(fin));
}

void Carriles::repartir(bool& ocupado, bool& libre) {
    ocupado = false;
    libre = false;
    for (int i = 0; i < static_cast<int>(todos_.size()); ++i) {
        Carril& c = carril(i);
        if (!c.ocupado())
            if (auto p = tanda_.siguiente(i))
                if (auto empezado = empezar(c, std::move(*p)); !empezado) tanda_.terminado(i, empezado.error());
        ocupado = ocupado || c.ocupado();
        libre = libre || !c.ocupado();
    }
}

void Carriles::cancelar() {
    for (int i = 0; i < static_cast<int>(todos_.size()); ++i) {
        Carril& c = carril(i);
        if (!c.ocupado()) continue;
        if (c.enMulti) curl_multi_remove_handle(multi_, c.easy.get());
        c.enMulti = false;
        terminar(i, Fallo{c.pedido->direccion, kTransferenciaCancelada});
    }
}

void Carriles::fallarTodos() {
    for (int i = 0; i < static_cast<int>(todos_.size()); ++i) {
        Carril& c = carril(i);
        if (!c.ocupado()) continue;
        curl_multi_remove_handle(multi_, c.easy.get());
        c.enMulti = false;
        const Resultado<long> fallo = Fallo{c.pedido->direccion, "fallo la transferencia"};
        terminar(i, desenlace(c, fallo));
    }
}

void Carriles::concluir(CURL* easy, CURLcode codigo) {
    for (int i = 0; i < static_cast<int>(todos_.size()); ++i) {
        Carril& c = carril(i);
        if (c.easy.get() != easy || !c.ocupado()) continue;
        curl_multi_remove_handle(multi_, easy);
        c.enMulti = false;
        auto fin = c.saltos->concluir(easy, codigo, *c.recepcion);
        if (!fin) {
            auto lanzado = lanzar(c);
            if (lanzado) return;
            fin = Resultado<long>(lanzado.error());
        }
        terminar(i, desenlace(c, *fin));
        return;
    }
}

bool Carriles::recoger() {
    bool alguno = false;
    int pendientes = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi_, &pendientes)) {
        if (msg->msg != CURLMSG_DONE) continue;
        CURL* easy = msg->easy_handle;
        const CURLcode codigo = msg->data.result;
        const bool suyo = std::any_of(todos_.begin(), todos_.end(),
                                      [easy](const auto& c) { return c->easy.get() == easy && c->ocupado(); });
        alguno = alguno || suyo;
        concluir(easy, codigo);
    }
    return alguno;
}

int Carriles::turno(bool libre) const {
    int turno = libre ? 10 : kTurnoMaximoMs;
    for (const auto& c : todos_)
        if (c->ocupado()) turno = std::min(turno, turnoMs(*c->recepcion));
    return turno;
}

void Carriles::ejecutar(std::stop_token parada) {
    std::stop_callback despertar(parada, [multi = multi_] { curl_multi_wakeup(multi); });
    while (!tanda_.acabado()) {
        if (parada.stop_requested()) return cancelar();
        bool ocupado = false, libre = false;
        repartir(ocupado, libre);
        if (!ocupado) {
            if (!tanda_.acabado()) tanda_.esperar();
            continue;
        }
        int activos = 0;
        if (curl_multi_perform(multi_, &activos) != CURLM_OK) {
            fallarTodos();
            continue;
        }
        const bool alguno = recoger();
        // A lane just freed asks for its next transfer at once.
        if (!alguno && activos > 0) curl_multi_poll(multi_, nullptr, 0, turno(libre), nullptr);
    }
}

}  // namespace orvendal
