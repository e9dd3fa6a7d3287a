#include "ventana/ColasVentana.h"

#include <QMetaObject>

#include "impresion/SistemaImpresion.h"

namespace orvendal {

// A queue with the notices it gives, which only post to the window's thread.
struct ColasVentana::Entrada final : AvisosCola {
    Entrada(ColasVentana& dueno, int id, OpcionesCola opciones)
        : dueno(dueno), id(id), cola(std::move(opciones), dueno.sistema(), *this) {}
    void avance(int hechas, int total) override {
        QMetaObject::invokeMethod(
            &dueno, [d = &dueno, i = id, hechas, total] { d->avanzar(i, hechas, total); }, Qt::QueuedConnection);
    }
    void terminada(const ResumenCola& resumen) override {
        QMetaObject::invokeMethod(
            &dueno, [d = &dueno, i = id, resumen] { d->terminar(i, resumen); }, Qt::QueuedConnection);
    }

    ColasVentana& dueno;
    const int id;
    bool enLote = true;    // its batch has not returned yet
    bool acabada = false;  // its end has reached the window's thread
    ColaImpresion cola;    // last: its thread ends before the rest goes
};

ColasVentana::ColasVentana(std::unique_ptr<SistemaImpresion> sistema) : sistema_(std::move(sistema)) {}

ColasVentana::~ColasVentana() {
    // Each queue's thread is joined here, while this object can still take what it posts.
    cancelarTodas();
    colas_.clear();
}

ColaImpresion& ColasVentana::nueva(OpcionesCola opciones) {
    colas_.push_back(std::make_unique<Entrada>(*this, ++siguiente_, std::move(opciones)));
    return colas_.back()->cola;
}

void ColasVentana::devolver(ColaImpresion& cola) {
    for (auto e = colas_.begin(); e != colas_.end(); ++e) {
        if (&(*e)->cola != &cola) continue;
        (*e)->enLote = false;
        if ((*e)->acabada) soltar(e);
        return;
    }
}

void ColasVentana::cancelarTodas() {
    for (auto& e : colas_) e->cola.cancelar();
    for (auto& e : colas_) (void)e->cola.esperar();
}

void ColasVentana::detenerTodas() {
    for (auto& e : colas_) e->cola.detener();
}

int ColasVentana::activas() const {
    int n = 0;
    for (const auto& e : colas_) n += !e->acabada;
    return n;
}

std::pair<int, int> ColasVentana::paginasPendientes() const {
    int pendientes = 0, total = 0;
    for (const auto& e : colas_) {
        if (e->acabada) continue;
        pendientes += e->cola.pendientes();
        total += e->cola.paginas();
    }
    return {pendientes, total};
}

void ColasVentana::avanzar(int id, int hechas, int total) {
    for (const auto& e : colas_) {
        if (e->id != id) continue;
        if (alAvanzar) alAvanzar(e->cola.opciones().modo, hechas, total, id == siguiente_);
        return;
    }
}

void ColasVentana::terminar(int id, const ResumenCola& resumen) {
    for (auto e = colas_.begin(); e != colas_.end(); ++e) {
        if ((*e)->id != id) continue;
        (*e)->acabada = true;
        // A batch still running holds its queue; it goes when the batch returns.
        if (!(*e)->enLote) soltar(e);
        break;
    }
    // Told after the queue is let go: the box it opens runs events, and other queues may end meanwhile.
    if (alTerminar) alTerminar(resumen);
}

void ColasVentana::soltar(std::list<std::unique_ptr<Entrada>>::iterator entrada) {
    std::unique_ptr<Entrada> suelta = std::move(*entrada);
    colas_.erase(entrada);
}

}  // namespace orvendal
