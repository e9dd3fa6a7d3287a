#include <windows.h>

#include "Fin.h"

namespace orvendal::prueba {
namespace {

HANDLE evento() {
    static const HANDLE e = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    return e;
}

// Runs on a thread of the system's; returning TRUE keeps the process alive until main ends it.
BOOL WINAPI alFin(DWORD tipo) {
    switch (tipo) {
        case CTRL_C_EVENT:
        case CTRL_BREAK_EVENT:
        case CTRL_CLOSE_EVENT:
        case CTRL_SHUTDOWN_EVENT:
            ::SetEvent(evento());
            // The system ends the process once this returns from a close or a shutdown: give
            // main its moment to stop the server first.
            if (tipo == CTRL_CLOSE_EVENT || tipo == CTRL_SHUTDOWN_EVENT) ::Sleep(2000);
            return TRUE;
        default:
            return FALSE;
    }
}

}  // namespace

void retenerFin() {
    evento();
    ::SetConsoleCtrlHandler(alFin, TRUE);
}

void esperarFin() { ::WaitForSingleObject(evento(), INFINITE); }

}  // namespace orvendal::prueba
