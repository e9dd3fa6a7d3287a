// orvendal-bench-arbol CMD ARGS...: runs CMD and, every 20 ms until it ends, adds up the memory of
// it and of every process descending from it (print jobs, browsers and their renderers). Prints
// the peaks on stderr: proportional set size (shared pages split among their sharers, so the sum
// is what the tree really holds), resident set size (shared pages counted in each process) and
// the processes at once. Exits with CMD's status.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Muestra {
    long pssKb = 0;
    long rssKb = 0;
    int procesos = 0;
};

// Every process under `raiz`, itself included, by the parents /proc gives now.
std::vector<pid_t> descendientes(pid_t raiz) {
    std::multimap<pid_t, pid_t> hijos;
    for (const auto& d : fs::directory_iterator("/proc")) {
        const std::string nombre = d.path().filename().string();
        if (nombre.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream stat(d.path() / "stat");
        std::string linea;
        if (!std::getline(stat, linea)) continue;
        auto cierre = linea.rfind(')');
        if (cierre == std::string::npos || cierre + 2 > linea.size()) continue;
        std::istringstream resto(linea.substr(cierre + 2));
        char estado;
        pid_t padre;
        resto >> estado >> padre;
        hijos.emplace(padre, static_cast<pid_t>(std::stol(nombre)));
    }
    std::vector<pid_t> todos = {raiz};
    for (std::size_t i = 0; i < todos.size(); ++i) {
        auto [desde, hasta] = hijos.equal_range(todos[i]);
        for (auto it = desde; it != hasta; ++it) todos.push_back(it->second);
    }
    return todos;
}

long campoKb(const std::string& texto, const std::string& campo) {
    auto donde = texto.find("\n" + campo + ":");
    if (donde == std::string::npos) return 0;
    return std::stol(texto.substr(donde + campo.size() + 2));
}

Muestra medir(pid_t raiz) {
    Muestra m;
    for (pid_t p : descendientes(raiz)) {
        std::ifstream f("/proc/" + std::to_string(p) + "/smaps_rollup");
        std::stringstream texto;
        texto << "\n" << f.rdbuf();
        const std::string t = texto.str();
        if (t.size() < 2) continue;
        m.pssKb += campoKb(t, "Pss");
        m.rssKb += campoKb(t, "Rss");
        ++m.procesos;
    }
    return m;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "uso: orvendal-bench-arbol PROGRAMA [ARGUMENTOS...]\n";
        return 2;
    }
    pid_t hijo = 0;
    if (::posix_spawnp(&hijo, argv[1], nullptr, nullptr, argv + 1, environ) != 0) {
        std::perror(argv[1]);
        return 127;
    }
    Muestra pico;
    int estado = 0;
    while (::waitpid(hijo, &estado, WNOHANG) == 0) {
        const Muestra m = medir(hijo);
        pico.pssKb = std::max(pico.pssKb, m.pssKb);
        pico.rssKb = std::max(pico.rssKb, m.rssKb);
        pico.procesos = std::max(pico.procesos, m.procesos);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::fprintf(stderr, "peak PSS of the process tree: %.1f MB\npeak RSS of the process tree: %.1f MB\n",
                 pico.pssKb / 1024.0, pico.rssKb / 1024.0);
    std::fprintf(stderr, "most processes at once: %d\n", pico.procesos);
    return WIFEXITED(estado) ? WEXITSTATUS(estado) : 1;
}
