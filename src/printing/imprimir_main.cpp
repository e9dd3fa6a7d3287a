// orvendal-imprimir PAGE: one print job, started detached by the window and the CLI.
#include <iostream>

#include "arranque/Opciones.h"
#include "printing/TrabajoImpresion.h"

int main(int argc, char** argv) {
    using namespace orvendal;
    CLI::App app{"Imprime una pagina guardada: la lleva a PDF con el navegador y la entrega a CUPS"};
    std::string pagina;
    app.add_option("pagina", pagina, "La pagina .html guardada")->required();
    if (auto salida = arranque::analizar(app, argc, argv))
        return *salida == 0 ? arranque::kListo : arranque::kUsoIncorrecto;
    if (auto impreso = imprimirPagina(pagina); !impreso) {
        std::cerr << "orvendal-imprimir: " << impreso.error().motivo << "\n";
        return arranque::kConFallos;
    }
    return arranque::kListo;
}
