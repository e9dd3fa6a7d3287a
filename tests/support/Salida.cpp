/*
 * Runs a command through popen and reads its standard output to the end; a failed popen gives an
 * empty string.
 */
#include "support/Salida.h"

#include <cstdio>

namespace orvendal::pruebas {

std::string salidaDe(const std::string& comando) {
    std::string salida;
    if (FILE* p = ::popen(comando.c_str(), "r")) {
        char buf[4096];
        while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) salida.append(buf, n);
        ::pclose(p);
    }
    return salida;
}

}  // namespace orvendal::pruebas
