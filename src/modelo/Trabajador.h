#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

#include "servicio/Contexto.h"

namespace orvendal {

// What a window's routines run on: a thread of its own that runs the orders it is given one at a
// time, in the order given, each with a stop of its own. An order of the kind `intercalada` (a
// batch) given while one of the kind `larga` (a download) runs waits for that one's next item
// boundary (it is the Intercalado of the routines' Contexto) and runs there; the long one goes on
// after it. The front end is told of an order only by what the order itself reports.
class Trabajador final : public Intercalado {
  public:
    enum class Clase { normal, larga, intercalada };
    using Orden = std::function<void(std::stop_token)>;

    Trabajador();
    // Stops the orders under way and waits for them; those not begun are dropped.
    ~Trabajador() override;
    Trabajador(const Trabajador&) = delete;
    Trabajador& operator=(const Trabajador&) = delete;

    // Gives the order's number; it runs once those before it have.
    int encargar(Clase clase, Orden orden);
    // Asks the order to stop. Not begun yet, it runs with its stop already asked, so that it
    // tells its end as a stopped one. An order long gone is passed over.
    void cancelar(int numero);
    // Whether an order is under way or waits.
    bool ocupado() const;

    // On the worker's thread, from inside the long order.
    bool pendiente() const override;
    void atender() override;

  private:
    struct Entrada {
        int numero;
        Clase clase;
        Orden orden;
        std::stop_source parada;
    };
    void trabajar(std::stop_token fin);
    bool hayIntercalada() const;  // with the mutex held
    void ejecutar(const std::shared_ptr<Entrada>& entrada);

    mutable std::mutex mutex_;
    std::condition_variable_any cambio_;
    std::deque<std::shared_ptr<Entrada>> cola_;
    std::vector<std::shared_ptr<Entrada>> enCurso_;  // the order under way, and the one inside it
    int siguiente_ = 0;
    std::jthread hilo_;  // last: it ends before the rest goes
};

}  // namespace orvendal
