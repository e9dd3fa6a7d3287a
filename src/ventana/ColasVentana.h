#pragma once

#include <QObject>
#include <functional>
#include <list>
#include <memory>
#include <utility>

#include "impresion/ColaImpresion.h"

namespace orvendal {

class SistemaImpresion;

// The print queues of the window's batches: one per batch, alive after the batch has returned
// until it has handed on its pages. A queue speaks from its own thread; what it says is taken
// over to the window's thread before anyone hears it, so no widget is touched from elsewhere.
class ColasVentana final : public QObject {
  public:
    explicit ColasVentana(std::unique_ptr<SistemaImpresion> sistema);
    // Cancels what is left and waits for every queue's thread.
    ~ColasVentana() override;
    ColasVentana(const ColasVentana&) = delete;
    ColasVentana& operator=(const ColasVentana&) = delete;

    SistemaImpresion& sistema() { return *sistema_; }

    // A queue for a batch about to run; kept until both the batch has returned (devolver) and the
    // queue has ended.
    ColaImpresion& nueva(OpcionesCola opciones);
    void devolver(ColaImpresion& cola);
    // Ends every queue's jobs now and waits until each has ended.
    void cancelarTodas();
    // Every queue starts no job more; those under way end and are handed on (the window closing).
    void detenerTodas();
    // Queues that have not told their end yet.
    int activas() const;
    // Pages given to the queues and not yet handed on, and pages given in all, of those queues.
    std::pair<int, int> paginasPendientes() const;

    // On the window's thread. `ultima`: the queue of the batch started last.
    std::function<void(ModoCola modo, int hechas, int total, bool ultima)> alAvanzar;
    std::function<void(const ResumenCola& resumen)> alTerminar;

  private:
    struct Entrada;
    void avanzar(int id, int hechas, int total);
    void terminar(int id, const ResumenCola& resumen);
    void soltar(std::list<std::unique_ptr<Entrada>>::iterator entrada);

    std::unique_ptr<SistemaImpresion> sistema_;
    std::list<std::unique_ptr<Entrada>> colas_;
    int siguiente_ = 0;
};

}  // namespace orvendal
