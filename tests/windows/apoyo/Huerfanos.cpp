// What a job left behind, the Windows way: the test process joins a job object of its own, which
// every process it starts (and theirs) joins too; what is left is every process in it but itself.
#include "apoyo/Huerfanos.h"

#include <windows.h>

#include <chrono>
#include <thread>

namespace orvendal::pruebas {

namespace {

HANDLE& trabajo() {
    static HANDLE t = nullptr;
    return t;
}

std::string nombreDe(DWORD pid) {
    std::string nombre = std::to_string(pid) + " (";
    if (HANDLE h = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid)) {
        wchar_t ruta[MAX_PATH];
        DWORD largo = MAX_PATH;
        if (::QueryFullProcessImageNameW(h, 0, ruta, &largo)) {
            std::wstring w(ruta, largo);
            w = w.substr(w.find_last_of(L"\\/") + 1);
            for (wchar_t c : w) nombre.push_back(c < 128 ? static_cast<char>(c) : '?');
        }
        ::CloseHandle(h);
    }
    return nombre + ")";
}

std::vector<std::string> quedan() {
    std::vector<std::string> lista;
    if (!trabajo()) return lista;
    struct {
        JOBOBJECT_BASIC_PROCESS_ID_LIST cabeza;
        ULONG_PTR mas[1023];
    } ids{};
    ids.cabeza.NumberOfAssignedProcesses = 1024;
    if (!::QueryInformationJobObject(trabajo(), JobObjectBasicProcessIdList, &ids, sizeof ids, nullptr)) return lista;
    for (DWORD i = 0; i < ids.cabeza.NumberOfProcessIdsInList; ++i) {
        DWORD pid = static_cast<DWORD>(ids.cabeza.ProcessIdList[i]);
        if (pid != ::GetCurrentProcessId()) lista.push_back(nombreDe(pid));
    }
    return lista;
}

}  // namespace

void adoptarHuerfanos() {
    if (trabajo()) return;
    trabajo() = ::CreateJobObjectW(nullptr, nullptr);
    if (trabajo() && !::AssignProcessToJobObject(trabajo(), ::GetCurrentProcess())) {
        ::CloseHandle(trabajo());
        trabajo() = nullptr;
    }
}

std::vector<std::string> procesosQueQuedan() {
    // A process killed a moment ago may still be on its way out: it is given a little while.
    const auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    auto lista = quedan();
    while (!lista.empty() && std::chrono::steady_clock::now() < fin) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        lista = quedan();
    }
    return lista;
}

}  // namespace orvendal::pruebas
