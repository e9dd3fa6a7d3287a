#include <QApplication>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QTranslator>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <sstream>

#include "arranque/ArchivoAjustes.h"
#include "arranque/Opciones.h"
#include "plataforma/Consola.h"
#include "plataforma/TransporteCurl.h"
#include "plataforma/Version.h"
#include "ventana/CajasMensaje.h"
#include "ventana/Icono.h"
#include "ventana/OpcionesQt.h"
#include "ventana/PreguntaServicio.h"
#include "ventana/VentanaPrincipal.h"

namespace {

using namespace orvendal;

// Whether a box can be shown: started from a menu there is no terminal to read stderr in.
bool hayPantalla() {
#if !defined(_WIN32)
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("QT_QPA_PLATFORM")) return false;
#endif
    return true;
}

// The application, made when a box, the question or the window needs it.
class Pantalla {
  public:
    explicit Pantalla(OpcionesQt& argumentos) : argumentos_(argumentos), argc_(argumentos.deQtArgc()) {}

    QApplication& aplicacion() {
        if (!app_) {
            app_.emplace(argc_, argumentos_.deQtArgv());
            QApplication::setWindowIcon(iconoPrograma());
            // Qt's own buttons ("Mostrar detalles...", "Cancelar") in the window's language; without
            // the translations installed they stay in English.
            if (traduccionQt_.load("qtbase_es", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
                QApplication::installTranslator(&traduccionQt_);
        }
        return *app_;
    }
    // Where someone can answer a box: a display that is not Qt's offscreen one.
    bool alguienVe() {
        if (!hayPantalla()) return false;
        aplicacion();
        return QGuiApplication::platformName() != "offscreen";
    }
    // A refusal before the window exists goes to stderr, and into a box where someone sees it.
    int rechazar(const std::string& texto, int salida) {
        std::cerr << texto;
        if (!texto.empty() && texto.back() != '\n') std::cerr << "\n";
        if (!alguienVe()) return salida;
        QMessageBox caja(QMessageBox::Warning, kTituloPrograma, QString::fromStdString(texto), QMessageBox::Ok);
        caja.setTextFormat(Qt::PlainText);
        caja.exec();
        return salida;
    }

  private:
    OpcionesQt& argumentos_;
    int argc_;                  // Qt keeps a reference to it
    QTranslator traduccionQt_;  // declared first, so it outlives the application
    std::optional<QApplication> app_;
};

}  // namespace

int main(int argc, char** argv) {
    auto utf8 = consola::prepararProceso(argc, argv);
    // Qt's own options go to Qt; everything else is ours, and an unknown option is refused.
    OpcionesQt argumentos(utf8.argc(), utf8.argv());
    Pantalla pantalla(argumentos);
    CLI::App app{"Historicos Orvendal"};
    arranque::enEspanol(app);
    app.set_version_flag("--version", std::string("orvendal ").append(versionPrograma()),
                         "Muestra la versi\u00f3n y termina");
    app.footer(arranque::textoAjustes() +
               "  Sin servicio configurado, la ventana pide su direcci\u00f3n y la guarda.\n\n" +
               arranque::textoSalidas({{arranque::kListo, "la ventana se cerr\u00f3"},
                                       {arranque::kUsoIncorrecto, "uso incorrecto o un ajuste rechazado"}}));
    arranque::OpcionesAjustes opciones;
    opciones.agregar(app);
    std::ostringstream rechazo;
    if (auto salida = arranque::analizar(app, argumentos.propiosArgc(), argumentos.propiosArgv(), std::cout, rechazo)) {
        if (*salida == arranque::kListo) return *salida;  // the help, on stdout
        return pantalla.rechazar(rechazo.str(), *salida);
    }
    if (auto leidos = opciones.leerArchivos(app); !leidos)
        return pantalla.rechazar(leidos.error().que + ": " + leidos.error().motivo, arranque::kUsoIncorrecto);
    if (!opciones.servicioDado()) {
        if (!pantalla.alguienVe()) return pantalla.rechazar(arranque::mensajeSinServicio(), arranque::kUsoIncorrecto);
        auto origen = preguntarServicio(arranque::archivoUsuario(), dialogoServicio);
        if (!origen && origen.error().que.empty())
            return pantalla.rechazar(arranque::mensajeSinServicio(), arranque::kUsoIncorrecto);
        // Not kept: it serves this time, and the question comes again the next.
        if (!origen) std::cerr << origen.error().motivo << "\n";
        opciones.fijarServicio(origen ? origen.valor() : origen.error().que);
    }
    auto ajustes = opciones.resolver();
    if (!ajustes) return pantalla.rechazar(ajustes.error().motivo, arranque::kUsoIncorrecto);
    QApplication& qt = pantalla.aplicacion();
    QGuiApplication::setDesktopFileName(kEntradaMenu);
    VentanaPrincipal ventana(
        ajustes.valor(),
        std::make_unique<TransporteCurl>(TiemposCurl{}, Autoridades{.adicionales = ajustes->certificados}),
        std::make_unique<EscritorioProgramas>(ajustes->comandoAbrir));
    QObject::connect(&ventana, &VentanaPrincipal::cerrada, &qt, &QCoreApplication::quit);
    ventana.show();
    return qt.exec();
}
