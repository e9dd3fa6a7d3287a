#include "plataforma/Interrupciones.h"

#include <pthread.h>
#include <signal.h>

#include <thread>

namespace orvendal {
namespace {

sigset_t tomadas() {
    sigset_t s;
    sigemptyset(&s);
    sigaddset(&s, SIGINT);
    sigaddset(&s, SIGTERM);
    sigaddset(&s, SIGUSR2);
    return s;
}

}  // namespace

// The signals are blocked in every thread and taken by one that waits for them (sigwait), so that
// what they do runs as ordinary code. SIGUSR2 ends that thread.
struct Interrupciones::Sistema {
    sigset_t anteriores{};
    std::thread hilo;
};

Interrupciones::Interrupciones() : sistema_(std::make_unique<Sistema>()) {
    const sigset_t s = tomadas();
    pthread_sigmask(SIG_BLOCK, &s, &sistema_->anteriores);
    sistema_->hilo = std::thread([this, s] {
        int senal = 0;
        while (sigwait(&s, &senal) == 0 && senal != SIGUSR2) {
            if (recibir(senal)) continue;
            // A second one: the signal's own end, delivered to this thread.
            ::signal(senal, SIG_DFL);
            sigset_t una;
            sigemptyset(&una);
            sigaddset(&una, senal);
            pthread_sigmask(SIG_UNBLOCK, &una, nullptr);
            ::raise(senal);
        }
    });
}

Interrupciones::~Interrupciones() {
    pthread_kill(sistema_->hilo.native_handle(), SIGUSR2);
    sistema_->hilo.join();
    pthread_sigmask(SIG_SETMASK, &sistema_->anteriores, nullptr);
}

}  // namespace orvendal
