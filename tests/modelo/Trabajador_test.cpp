/*
 * Drives a Trabajador from the test's own thread and judges it by what its orders wrote. Orders
 * are lambdas that append lines to a Diario; the test then waits for the worker to fall idle, or
 * lets it be destroyed, and compares the whole list, so a wrong order fails as surely as a missing
 * line. Promises and futures pin the moments that matter, so that a cancellation or a later order
 * arrives while a given order is known to be running.
 */
#include "modelo/Trabajador.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace orvendal {
namespace {

using Clase = Trabajador::Clase;
using namespace std::chrono_literals;

// What the orders did, in order, from the worker's thread.
struct Diario {
    void anotar(std::string que) {
        std::lock_guard cerrojo(mutex);
        lineas.push_back(std::move(que));
    }
    std::vector<std::string> leer() {
        std::lock_guard cerrojo(mutex);
        return lineas;
    }
    std::mutex mutex;
    std::vector<std::string> lineas;
};

// Polls instead of blocking, and gives up after 10 s so that a stuck worker makes the test fail
// rather than hang.
bool esperarLibre(const Trabajador& t) {
    const auto limite = std::chrono::steady_clock::now() + 10s;
    while (t.ocupado())
        if (std::chrono::steady_clock::now() > limite)
            return false;
        else
            std::this_thread::sleep_for(1ms);
    return true;
}

TEST(Trabajador, RunsOrdersOneAtATimeInTheOrderGivenOffTheCallersThread) {
    Trabajador t;
    Diario d;
    const auto propio = std::this_thread::get_id();
    // Starts true and is only ever turned false, so a single order run on the test's thread is
    // enough to fail the check.
    std::atomic<bool> otroHilo = true;
    // `que` is copied into each order because the loop has moved on by the time it runs; the rest
    // is captured by reference.
    for (const char* que : {"login", "descarga", "verificar"})
        t.encargar(Clase::normal, [&, que](std::stop_token) {
            if (std::this_thread::get_id() == propio) otroHilo = false;
            d.anotar(std::string(que) + " empieza");
            // The pause gives an overlapping order time to write between the two lines, which the
            // exact list below would show.
            std::this_thread::sleep_for(5ms);
            d.anotar(std::string(que) + " acaba");
        });
    ASSERT_TRUE(esperarLibre(t));
    EXPECT_TRUE(otroHilo);
    EXPECT_EQ(d.leer(), (std::vector<std::string>{"login empieza", "login acaba", "descarga empieza", "descarga acaba",
                                                  "verificar empieza", "verificar acaba"}));
}

// A batch given during a download runs between two of its items, inside it, and the download goes
// on after it; given while nothing long runs, it waits its turn as any order.
TEST(Trabajador, ABatchGivenDuringADownloadRunsAtItsNextItemBoundary) {
    Trabajador t;
    Diario d;
    // `enMarcha` tells the test that the download is in its first item; `dar` holds it there until
    // both later orders are queued. Without that hold the download could end first and the batch
    // would find nothing to interrupt.
    std::promise<void> enMarcha;
    std::promise<void> dar;
    std::shared_future<void> dado = dar.get_future().share();
    t.encargar(Clase::larga, [&](std::stop_token) {
        for (int i = 1; i <= 3; ++i) {
            d.anotar("elemento " + std::to_string(i));
            if (i == 1) {
                enMarcha.set_value();
                dado.wait();
            }
            // The item boundary, as a lote's client calls it.
            if (t.pendiente()) t.atender();
        }
    });
    enMarcha.get_future().wait();
    t.encargar(Clase::intercalada, [&](std::stop_token) {
        // Inside the download, nothing else is taken: a boundary of its own runs nothing.
        EXPECT_FALSE(t.pendiente());
        d.anotar("lote");
    });
    // Queued while the download is still held, but a normal order is not taken at an item
    // boundary, so it comes last.
    t.encargar(Clase::normal, [&](std::stop_token) { d.anotar("despues"); });
    dar.set_value();
    ASSERT_TRUE(esperarLibre(t));
    EXPECT_EQ(d.leer(), (std::vector<std::string>{"elemento 1", "lote", "elemento 2", "elemento 3", "despues"}));
}

TEST(Trabajador, CancellingStopsTheOrderUnderWayAndOneNotBegunRunsStopped) {
    Trabajador t;
    Diario d;
    std::promise<void> enMarcha;
    // Keeps the worker busy until it is stopped, so the two orders after it are surely still
    // waiting when the cancellations arrive.
    const int primera = t.encargar(Clase::larga, [&](std::stop_token parada) {
        enMarcha.set_value();
        while (!parada.stop_requested()) std::this_thread::sleep_for(1ms);
        d.anotar("primera parada");
    });
    const int segunda = t.encargar(Clase::normal, [&](std::stop_token parada) {
        d.anotar(parada.stop_requested() ? "segunda parada" : "segunda");
    });
    const int tercera = t.encargar(Clase::normal, [&](std::stop_token parada) {
        d.anotar(parada.stop_requested() ? "tercera parada" : "tercera");
    });
    enMarcha.get_future().wait();
    // The waiting order is cancelled before the running one: stopping `primera` first would free
    // the worker, which could begin `segunda` with no stop requested yet. A cancelled order still
    // runs, but finds its token already stopped.
    t.cancelar(segunda);
    t.cancelar(primera);
    t.cancelar(primera + 100);  // none such: passed over
    ASSERT_TRUE(esperarLibre(t));
    t.cancelar(tercera);  // long gone: passed over
    EXPECT_EQ(d.leer(), (std::vector<std::string>{"primera parada", "segunda parada", "tercera"}));
}

TEST(Trabajador, GoingStopsWhatRunsAndDropsWhatWaits) {
    Diario d;
    std::promise<void> enMarcha;
    {
        // The inner block ends the worker while the Diario lives on, so the list can be read after
        // the destructor has finished.
        Trabajador t;
        t.encargar(Clase::normal, [&](std::stop_token parada) {
            enMarcha.set_value();
            while (!parada.stop_requested()) std::this_thread::sleep_for(1ms);
            d.anotar("parada");
        });
        t.encargar(Clase::normal, [&](std::stop_token) { d.anotar("nunca"); });
        // Without this wait the destructor could come before the first order had begun, and what
        // the list holds would depend on timing.
        enMarcha.get_future().wait();
    }
    EXPECT_EQ(d.leer(), std::vector<std::string>{"parada"});
}

}  // namespace
}  // namespace orvendal
