// orvendal-imprimir PAGE: one print job, started detached by the window and the CLI.
#include <iostream>

#include "printing/TrabajoImpresion.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "uso: orvendal-imprimir PAGINA.html\n";
        return 2;
    }
    if (auto error = orvendal::imprimirPagina(argv[1])) {
        std::cerr << "orvendal-imprimir: " << *error << "\n";
        return 1;
    }
    return 0;
}
