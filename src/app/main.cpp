#include <QApplication>
#include <iostream>

#include "app/Form1.h"
#include "cli/Opciones.h"
#include "platform/TransporteCurl.h"

int main(int argc, char** argv) {
    using namespace orvendal;
    CLI::App app{"Historicos Orvendal"};
    OpcionesAjustes opciones;
    agregarOpciones(app, opciones);
    app.allow_extras();  // Qt's own options
    CLI11_PARSE(app, argc, argv);
    Ajustes ajustes;
    if (auto rechazo = resolver(opciones, ajustes)) {
        std::cerr << *rechazo << "\n";
        return 2;
    }
    QApplication aplicacion(argc, argv);
    Form1 ventana(ajustes, std::make_unique<TransporteCurl>(),
                  std::make_unique<ShellProcesos>(ajustes.comandoAbrir, ajustes.comandoImprimir));
    ventana.show();
    return aplicacion.exec();
}
