#include <QApplication>
#include <iostream>

#include "app/OpcionesQt.h"
#include "app/VentanaPrincipal.h"
#include "arranque/Opciones.h"
#include "platform/TransporteCurl.h"

int main(int argc, char** argv) {
    using namespace orvendal;
    // Qt's own options go to Qt; everything else is ours, and an unknown option is refused.
    OpcionesQt argumentos(argc, argv);
    CLI::App app{"Historicos Orvendal"};
    arranque::OpcionesAjustes opciones;
    opciones.agregar(app);
    if (auto salida = arranque::analizar(app, argumentos.propiosArgc(), argumentos.propiosArgv())) return *salida;
    auto ajustes = opciones.resolver();
    if (!ajustes) {
        std::cerr << ajustes.error().motivo << "\n";
        return arranque::kUsoIncorrecto;
    }
    int argcQt = argumentos.deQtArgc();
    QApplication aplicacion(argcQt, argumentos.deQtArgv());
    VentanaPrincipal ventana(ajustes.valor(), std::make_unique<TransporteCurl>(),
                             std::make_unique<EscritorioProgramas>(ajustes->comandoAbrir, ajustes->comandoImprimir));
    ventana.show();
    return aplicacion.exec();
}
