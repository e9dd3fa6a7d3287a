#include <QApplication>
#include <QMessageBox>
#include <cstdlib>
#include <iostream>
#include <sstream>

#include "app/Icono.h"
#include "app/OpcionesQt.h"
#include "app/VentanaPrincipal.h"
#include "arranque/Opciones.h"
#include "orvendal/Version.h"
#include "platform/Consola.h"
#include "platform/TransporteCurl.h"

namespace {

// Started from a menu there is no terminal to read stderr in: a refusal before the window
// exists is shown in a box too, where there is a display to show it on.
int rechazar(orvendal::OpcionesQt& argumentos, const std::string& texto, int salida) {
    std::cerr << texto;
    if (!texto.empty() && texto.back() != '\n') std::cerr << "\n";
#if !defined(_WIN32)
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("QT_QPA_PLATFORM")) return salida;
#endif
    int argcQt = argumentos.deQtArgc();
    QApplication aplicacion(argcQt, argumentos.deQtArgv());
    QApplication::setWindowIcon(orvendal::iconoPrograma());
    if (QGuiApplication::platformName() == "offscreen") return salida;  // no one to see a box there
    QMessageBox caja(QMessageBox::Warning, orvendal::kTituloPrograma, QString::fromStdString(texto), QMessageBox::Ok);
    caja.setTextFormat(Qt::PlainText);
    caja.exec();
    return salida;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace orvendal;
    auto utf8 = consola::prepararProceso(argc, argv);
    // Qt's own options go to Qt; everything else is ours, and an unknown option is refused.
    OpcionesQt argumentos(utf8.argc(), utf8.argv());
    CLI::App app{"Historicos Orvendal"};
    app.set_version_flag("--version", std::string("orvendal ").append(kVersion), "Muestra la versión y termina");
    arranque::OpcionesAjustes opciones;
    opciones.agregar(app);
    std::ostringstream rechazo;
    if (auto salida = arranque::analizar(app, argumentos.propiosArgc(), argumentos.propiosArgv(), std::cout, rechazo)) {
        if (*salida == arranque::kListo) return *salida;  // the help, on stdout
        return rechazar(argumentos, rechazo.str(), *salida);
    }
    auto ajustes = opciones.resolver();
    if (!ajustes) return rechazar(argumentos, ajustes.error().motivo, arranque::kUsoIncorrecto);
    int argcQt = argumentos.deQtArgc();
    QApplication aplicacion(argcQt, argumentos.deQtArgv());
    QApplication::setWindowIcon(iconoPrograma());
    QGuiApplication::setDesktopFileName(kEntradaMenu);
    VentanaPrincipal ventana(
        ajustes.valor(),
        std::make_unique<TransporteCurl>(TiemposCurl{}, Autoridades{.adicionales = ajustes->certificados}),
        std::make_unique<EscritorioProgramas>(ajustes->comandoAbrir, ajustes->comandoImprimir));
    ventana.show();
    return aplicacion.exec();
}
