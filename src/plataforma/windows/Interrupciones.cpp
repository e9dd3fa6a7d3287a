#include "plataforma/Interrupciones.h"

#include <windows.h>

#include <atomic>
#include <csignal>

namespace orvendal {

// The console's handler runs on a thread the system starts for it: Ctrl-C is told as SIGINT,
// Ctrl-Break and the console closing as SIGTERM.
struct Interrupciones::Sistema {
    static inline std::atomic<Interrupciones*> activas{nullptr};

    static BOOL WINAPI alInterrumpir(DWORD tipo) {
        Interrupciones* i = activas.load();
        if (!i) return FALSE;
        // A second one goes to the system's own handler, which ends the process.
        if (!i->recibir(tipo == CTRL_C_EVENT ? SIGINT : SIGTERM)) return FALSE;
        // Closing the console ends the process once this returns: the clean-up gets a moment.
        if (tipo == CTRL_CLOSE_EVENT) ::Sleep(2000);
        return TRUE;
    }
};

Interrupciones::Interrupciones() : sistema_(std::make_unique<Sistema>()) {
    Sistema::activas.store(this);
    ::SetConsoleCtrlHandler(Sistema::alInterrumpir, TRUE);
}

Interrupciones::~Interrupciones() {
    ::SetConsoleCtrlHandler(Sistema::alInterrumpir, FALSE);
    Sistema::activas.store(nullptr);
}

}  // namespace orvendal
