/*
 * Runs queued orders on one thread. trabajar takes them from the front of cola_, and ejecutar
 * lists each in enCurso_ while it runs, so that cancelar and the destructor can reach its stop. A
 * long order calls atender between items, which runs a waiting batch on the same thread, nested
 * inside it. mutex_ guards the queue, the list and the numbering.
 */
#include "modelo/Trabajador.h"

#include <algorithm>

namespace orvendal {

Trabajador::Trabajador() : hilo_([this](std::stop_token fin) { trabajar(std::move(fin)); }) {}

Trabajador::~Trabajador() {
    {
        std::lock_guard cerrojo(mutex_);
        // Emptied before the thread is asked to stop: the wait in trabajar still returns true
        // while the queue holds something.
        cola_.clear();
        for (auto& e : enCurso_) e->parada.request_stop();
    }
    hilo_.request_stop();
    cambio_.notify_all();
    if (hilo_.joinable()) hilo_.join();
}

int Trabajador::encargar(Clase clase, Orden orden) {
    std::lock_guard cerrojo(mutex_);
    const int numero = ++siguiente_;
    cola_.push_back(std::make_shared<Entrada>(Entrada{numero, clase, std::move(orden), {}}));
    cambio_.notify_all();
    return numero;
}

void Trabajador::cancelar(int numero) {
    std::lock_guard cerrojo(mutex_);
    for (auto& e : enCurso_)
        if (e->numero == numero) e->parada.request_stop();
    for (auto& e : cola_)
        if (e->numero == numero) e->parada.request_stop();
}

bool Trabajador::ocupado() const {
    std::lock_guard cerrojo(mutex_);
    return !cola_.empty() || !enCurso_.empty();
}

bool Trabajador::hayIntercalada() const {
    // A size of 1 means no batch is already nested. Only the queue's front counts, so a batch
    // behind a normal order waits its turn.
    return enCurso_.size() == 1 && enCurso_.front()->clase == Clase::larga && !cola_.empty() &&
           cola_.front()->clase == Clase::intercalada;
}

bool Trabajador::pendiente() const {
    std::lock_guard cerrojo(mutex_);
    return hayIntercalada();
}

void Trabajador::atender() {
    while (true) {
        std::shared_ptr<Entrada> entrada;
        {
            std::lock_guard cerrojo(mutex_);
            if (!hayIntercalada()) return;
            entrada = std::move(cola_.front());
            cola_.pop_front();
        }
        ejecutar(entrada);
    }
}

void Trabajador::ejecutar(const std::shared_ptr<Entrada>& entrada) {
    {
        std::lock_guard cerrojo(mutex_);
        enCurso_.push_back(entrada);
    }
    // Runs without the mutex, which isn't recursive: the order may itself call pendiente, atender
    // or encargar.
    entrada->orden(entrada->parada.get_token());
    std::lock_guard cerrojo(mutex_);
    std::erase(enCurso_, entrada);
    cambio_.notify_all();
}

void Trabajador::trabajar(std::stop_token fin) {
    while (true) {
        std::shared_ptr<Entrada> entrada;
        {
            std::unique_lock cerrojo(mutex_);
            if (!cambio_.wait(cerrojo, fin, [this] { return !cola_.empty(); })) return;
            entrada = std::move(cola_.front());
            cola_.pop_front();
        }
        ejecutar(entrada);
    }
}

}  // namespace orvendal
