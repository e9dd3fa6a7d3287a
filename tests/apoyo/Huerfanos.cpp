/*
 * Finds processes that a test's programs leave running, by having orphans handed to the test
 * process and then scanning /proc for its children. The subreaper mark must be set before a parent
 * ends, since an orphan already passed on does not come back.
 */
#include "apoyo/Huerfanos.h"

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace orvendal::pruebas {

void adoptarHuerfanos() { ::prctl(PR_SET_CHILD_SUBREAPER, 1); }

namespace {

std::vector<std::string> hijos() {
    // Reaps any child that has ended, so a Proceso not yet waited for would lose its exit status
    // here.
    while (::waitpid(-1, nullptr, WNOHANG) > 0) {
    }
    std::vector<std::string> quedan;
    for (const auto& d : std::filesystem::directory_iterator("/proc")) {
        std::ifstream stat(d.path() / "stat");
        std::string linea;
        if (!std::getline(stat, linea)) continue;
        // The name may itself hold spaces or ')', so the fields start after the last one: "42 (a)
        // b) S 7" gives state S and parent 7.
        auto cierre = linea.rfind(')');
        if (cierre == std::string::npos || cierre + 2 > linea.size()) continue;
        std::istringstream resto(linea.substr(cierre + 2));
        char estado = 0;
        int padre = 0;
        resto >> estado >> padre;
        if (padre == ::getpid() && estado != 'Z') quedan.push_back(linea.substr(0, cierre + 1));
    }
    return quedan;
}

}  // namespace

std::vector<std::string> procesosQueQuedan() {
    // A process killed a moment ago may still be on its way out: it is given a little while.
    const auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    auto quedan = hijos();
    while (!quedan.empty() && std::chrono::steady_clock::now() < fin) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        quedan = hijos();
    }
    return quedan;
}

}  // namespace orvendal::pruebas
