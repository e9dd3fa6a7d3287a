// How long the window's thread goes without running its events while the window downloads.
//   orvendal-bench-ventana [ALUMNOS]: the real window on Qt's offscreen platform against the
//     substitute service in this process, serving a generated school (default 500 students, 40
//     classrooms, 30 subjects), no pause. Driven as a user drives it, through widgets found by their
//     object names: the user and password typed, "Conectar" clicked, then "Descargar Historicos"
//     and "Descargar", until the closing message. Meanwhile a 10 ms timer on the window's thread
//     notes how late each tick comes after the one before (now minus that tick's time plus 10 ms):
//     a tick comes late by as long as the thread ran no events when it was due, so the longest
//     lateness is the longest busy stretch, short of it by less than the 10 ms between ticks.
// Only the window's constructor, the boxes it is given and its object names are used, so the same program
// measures the window whether its routines run inside the click (running events as they go) or
// on another thread. Message boxes and questions are recorded (a question is answered yes),
// never shown.
#include <QApplication>
#include <QEventLoop>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ServicioPrueba.h"
#include "plataforma/TransporteCurl.h"
#include "ventana/Cajas.h"
#include "ventana/VentanaPrincipal.h"

namespace {

using namespace orvendal;
using Cronometro = std::chrono::steady_clock;

double ms(Cronometro::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Opens nothing: the download does not ask it.
class EscritorioMudo final : public Escritorio {
  public:
    Resultado<> abrir(const std::string&) override { return {}; }
};

// No printers, so that the window never asks the system's CUPS.
class SinImpresoras final : public SistemaImpresion {
  public:
    Resultado<std::vector<DestinoImpresion>> destinos() override { return std::vector<DestinoImpresion>{}; }
    std::optional<Papel> papelPredeterminado(const std::string&) override { return std::nullopt; }
    Resultado<int> enviar(const std::string&, const std::filesystem::path&, const std::string&, const Papel&) override {
        return Fallo{"imprimir", "sin impresoras"};
    }
};

// Boxes recorded, never shown; a question is answered yes.
class CajasAnotadas final : public Cajas {
  public:
    CajasAnotadas(std::vector<std::string>& mensajes, QEventLoop& espera) : mensajes_(mensajes), espera_(espera) {}
    void mostrar(const Aviso& aviso) override {
        mensajes_.push_back(aviso.texto);
        espera_.quit();
    }
    bool preguntar(const Aviso& aviso) override {
        mensajes_.push_back("(question) " + aviso.texto);
        return true;
    }
    bool preguntarCierre(const Aviso&) override { return true; }

  private:
    std::vector<std::string>& mensajes_;
    QEventLoop& espera_;
};

template <class W>
W* control(QWidget& ventana, const char* nombre) {
    W* w = ventana.findChild<W*>(nombre);
    if (!w) {
        std::fprintf(stderr, "the window has no %s\n", nombre);
        std::exit(1);
    }
    return w;
}

int fallar(const std::vector<std::string>& mensajes, const char* que) {
    std::fprintf(stderr, "%s\n", que);
    for (const auto& m : mensajes) std::fprintf(stderr, "  message: %s\n", m.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int alumnos = argc > 1 ? std::atoi(argv[1]) : 500;
    if (alumnos < 1) {
        std::fprintf(stderr, "usage: orvendal-bench-ventana [ALUMNOS]\n");
        return 2;
    }

    // Declared first: it serves until the window has gone.
    prueba::ServicioPrueba servicio(prueba::escuelaGrande(alumnos, 40, 30));
    if (servicio.iniciar() < 0) return fallar({}, "the substitute service could not listen");
    QTemporaryDir carpeta;
    Ajustes ajustes;
    ajustes.origenServicio = servicio.origen();
    ajustes.archivo = std::filesystem::path(carpeta.path().toStdString()) / "Orvendal";
    ajustes.pausaMs = 0;

    std::vector<std::string> mensajes;
    QEventLoop esperaMensaje;
    VentanaPrincipal ventana(ajustes, std::make_unique<TransporteCurl>(), std::make_unique<EscritorioMudo>(),
                             std::make_unique<SinImpresoras>(),
                             std::make_unique<CajasAnotadas>(mensajes, esperaMensaje));
    ventana.show();

    QTest::keyClicks(control<QLineEdit>(ventana, "usuario"), "admin");
    QTest::keyClicks(control<QLineEdit>(ventana, "clave"), "admin-2026");
    QTest::mouseClick(control<QPushButton>(ventana, "botonConectar"), Qt::LeftButton);
    auto* panelDescarga = control<QPushButton>(ventana, "botonesPanel_1");
    if (!QTest::qWaitFor([&] { return panelDescarga->isVisible() || !mensajes.empty(); }, 60000) ||
        !panelDescarga->isVisible())
        return fallar(mensajes, "the login did not show the panel buttons");
    QTest::mouseClick(panelDescarga, Qt::LeftButton);
    auto* botonDescargar = control<QPushButton>(ventana, "botonDescargar");
    if (!QTest::qWaitFor([&] { return botonDescargar->isVisible() && botonDescargar->isEnabled(); }, 10000))
        return fallar(mensajes, "the download panel did not show its button");
    servicio.limpiarRegistro();

    // The ticks' lateness, each after the one before; the wait for the closing message is a plain
    // event loop (QTest's waits sleep between passes, which would make ticks late themselves).
    const auto intervalo = std::chrono::milliseconds(10);
    std::vector<double> atrasos;
    std::vector<Cronometro::time_point> cuando;
    atrasos.reserve(1 << 16);
    cuando.reserve(1 << 16);
    Cronometro::time_point anterior{}, inicio{}, fin{};
    QTimer tic;
    tic.setTimerType(Qt::PreciseTimer);
    tic.setInterval(intervalo);
    QObject::connect(&tic, &QTimer::timeout, [&] {
        const auto ahora = Cronometro::now();
        atrasos.push_back(std::max(0.0, ms(ahora - (anterior + intervalo))));
        cuando.push_back(ahora);
        anterior = ahora;
    });
    QTimer guardia;
    guardia.setSingleShot(true);
    QObject::connect(&guardia, &QTimer::timeout, &esperaMensaje, &QEventLoop::quit);
    const std::size_t antes = mensajes.size();
    QTimer::singleShot(0, [&] {
        inicio = anterior = Cronometro::now();
        tic.start();
        QTest::mouseClick(botonDescargar, Qt::LeftButton);
    });
    guardia.start(std::chrono::minutes(20));
    esperaMensaje.exec();
    fin = Cronometro::now();
    tic.stop();

    if (mensajes.size() == antes) return fallar(mensajes, "the download gave no closing message in 20 minutes");
    if (!mensajes[antes].starts_with("Listo Historico")) return fallar(mensajes, "the download did not end well");
    if (atrasos.empty()) return fallar(mensajes, "the timer never ticked");

    const auto peor = std::max_element(atrasos.begin(), atrasos.end());
    const double cuandoPeor = ms(cuando[static_cast<std::size_t>(peor - atrasos.begin())] - inicio) / 1000;
    std::vector<double> ordenados = atrasos;
    std::sort(ordenados.begin(), ordenados.end());
    const auto percentil = [&](double p) {
        const auto k = static_cast<std::size_t>(std::ceil(p * static_cast<double>(ordenados.size())));
        return ordenados[std::min(ordenados.size(), std::max<std::size_t>(k, 1)) - 1];
    };
    const double pared = ms(fin - inicio) / 1000;
    std::printf("download from the window of %d students: %zu requests, %.2f s\n", alumnos, servicio.registro().size(),
                pared);
    std::printf(
        "10 ms ticks: %zu (%.0f due); lateness: longest %.1f ms (%.2f s in), 99th percentile %.1f ms, "
        "median %.2f ms\n",
        atrasos.size(), pared * 100, *peor, cuandoPeor, percentil(0.99), percentil(0.5));
    std::printf("window thread longest busy stretch during a %d-student download: %.1f ms (goal: under 50 ms)\n",
                alumnos, *peor);
    return 0;
}
