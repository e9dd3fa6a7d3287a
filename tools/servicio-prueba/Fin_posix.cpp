#include <pthread.h>

#include <csignal>

#include "Fin.h"

namespace orvendal::prueba {
namespace {

sigset_t senalesDeFin() {
    sigset_t senales;
    sigemptyset(&senales);
    sigaddset(&senales, SIGTERM);
    sigaddset(&senales, SIGINT);
    return senales;
}

}  // namespace

// Blocked in this thread, every thread started after inherits the block.
void retenerFin() {
    const sigset_t senales = senalesDeFin();
    pthread_sigmask(SIG_BLOCK, &senales, nullptr);
}

void esperarFin() {
    const sigset_t senales = senalesDeFin();
    int senal = 0;
    sigwait(&senales, &senal);
}

}  // namespace orvendal::prueba
