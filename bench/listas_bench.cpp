// What the student list costs in memory: a school of N students, then the largest list the
// service may send (kMaximoLista) made of the shortest records, each loaded as the download
// loads it. Peak resident memory of the process, read from the kernel.
// Usage: orvendal-bench-listas [students]
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "servicio/Alumnos.h"
#include "servicio/ClienteServicio.h"

namespace {

long picoKb() {
    std::ifstream estado("/proc/self/status");
    std::string linea;
    while (std::getline(estado, linea))
        if (linea.rfind("VmHWM:", 0) == 0) return std::strtol(linea.c_str() + 6, nullptr, 10);
    return -1;
}

void medir(const char* que, const std::string& lista) {
    const long antes = picoKb();
    orvendal::Alumnos alumnos;
    alumnos.cargar(lista);
    std::cout << que << ": " << alumnos.size() << " records, list " << lista.size() / 1024 << " KB, peak "
              << picoKb() / 1024 << " MB (" << (picoKb() - antes) / 1024 << " MB over the list alone)\n";
}

}  // namespace

int main(int argc, char** argv) {
    const long alumnos = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 5000;
    std::string escuela;
    for (long i = 0; i < alumnos; ++i)
        escuela += std::to_string(100000 + i) + ",APELLIDO APELLIDO NOMBRE NOMBRE " + std::to_string(i) + "\xAE";
    medir("school", escuela);

    std::string hostil;
    for (long i = 0; hostil.size() + 16 < orvendal::kMaximoLista; ++i) hostil += std::to_string(i) + ",a\xAE";
    medir("largest list accepted", hostil);
    std::cout << "goal: under 128 MB at 5,000 students\n";
}
