#include "support/Huerfanos.h"

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace orvendal::pruebas {

void adoptarHuerfanos() { ::prctl(PR_SET_CHILD_SUBREAPER, 1); }

std::vector<std::string> procesosQueQuedan() {
    while (::waitpid(-1, nullptr, WNOHANG) > 0) {
    }
    std::vector<std::string> quedan;
    for (const auto& d : std::filesystem::directory_iterator("/proc")) {
        std::ifstream stat(d.path() / "stat");
        std::string linea;
        if (!std::getline(stat, linea)) continue;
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

}  // namespace orvendal::pruebas
