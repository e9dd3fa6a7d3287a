#pragma once

// The real window against the substitute service, for the tests of its panels.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "apoyo/Entorno.h"
#include "apoyo/Guiones.h"
#include "impresion/SistemaImpresion.h"
#include "plataforma/Escritorio.h"
#include "ventana/Cajas.h"
#include "ventana/VentanaPrincipal.h"

namespace orvendal::pruebas {

// Records what the window asks the desktop to open.
class EscritorioCaptura : public Escritorio {
  public:
    explicit EscritorioCaptura(std::vector<std::string>& pedidos) : pedidos_(pedidos) {}
    Resultado<> abrir(const std::string& ruta) override {
        pedidos_.push_back("abrir " + ruta);
        return {};
    }

  private:
    std::vector<std::string>& pedidos_;
};

// The system's printers as a test gives them: jobs recorded, never printed. Jobs come from the
// queue's thread.
class SistemaCaptura final : public SistemaImpresion {
  public:
    // Read off the window's thread; held there while a test sets `retener`.
    Resultado<std::vector<DestinoImpresion>> destinos() override {
        while (retener) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return lista;
    }
    std::optional<Papel> papelPredeterminado(const std::string&) override { return std::nullopt; }
    Resultado<int> enviar(const std::string& destino, const fs::path&, const std::string& titulo,
                          const Papel&) override {
        std::lock_guard cerrojo(mutex);
        enviados.push_back(destino + " " + titulo);
        return static_cast<int>(enviados.size());
    }
    std::vector<std::string> trabajos() {
        std::lock_guard cerrojo(mutex);
        return enviados;
    }
    std::vector<DestinoImpresion> lista = {{"oficina", "Impresora de la oficina", false}, {"sala", "", true}};
    std::atomic<bool> retener = false;

  private:
    std::vector<std::string> enviados;
    std::mutex mutex;
};

// What the window tells and asks, handed to the test's functions.
struct CajasPrueba final : Cajas {
    void mostrar(const Aviso& aviso) override { alMostrar(aviso); }
    bool preguntar(const Aviso& aviso) override { return alPreguntar(aviso); }
    bool preguntarCierre(const Aviso& aviso) override { return alPreguntarCierre(aviso); }
    std::function<void(const Aviso&)> alMostrar = [](const Aviso&) {};
    std::function<bool(const Aviso&)> alPreguntar = [](const Aviso&) { return true; };
    std::function<bool(const Aviso&)> alPreguntarCierre = [](const Aviso&) { return true; };
};

// The real window against the substitute service, with its message boxes and questions collected.
struct Ventana : ::testing::Test {
    explicit Ventana(prueba::Escuela escuela = prueba::escuelaMuestra()) : e(std::move(escuela)) { crear(); }
    void crear() {
        auto propio = std::make_unique<SistemaCaptura>();
        sistema = propio.get();
        auto propias = std::make_unique<CajasPrueba>();
        cajas = propias.get();
        cajas->alMostrar = [this](const Aviso& a) {
            mensajes.push_back(a.texto);
            avisos.push_back(a);
        };
        cajas->alPreguntar = [this](const Aviso& a) {
            preguntas.push_back(a);
            return respuesta;
        };
        cajas->alPreguntarCierre = [this](const Aviso& a) {
            preguntasCierre.push_back(a);
            return cancelarYCerrar;
        };
        ventana = std::make_unique<VentanaPrincipal>(e.ajustes(), std::make_unique<TransporteCurl>(),
                                                     std::make_unique<EscritorioCaptura>(pedidos), std::move(propio),
                                                     std::move(propias), trabajoImpresion);
        QObject::connect(ventana.get(), &VentanaPrincipal::cerrada, [this] { terminado = true; });
        ventana->show();
    }
    // Printing through a print command that logs each page it is given, a line each; a page whose
    // path holds `falla` makes it fail.
    void imprimirConComando(const std::string& falla = "") {
        const fs::path comando = e.temporal.ruta() / "imprimir";
#if defined(_WIN32)
        const std::string marca = falla.empty() ? std::string("\\nunca\\") : falla;
        std::vector<std::string> lineas = {
            "set \"p=%~1\"", "if not \"%p:" + marca + "=%\"==\"%p%\" (>&2 echo la bandeja esta vacia& exit /b 1)"};
        for (auto& l : anotarCmd(impresas(), "%~1")) lineas.push_back(std::move(l));
        e.contexto.ajustes.comandoImprimir = comandoCmd(guionCmd(comando, lineas));
#else
        guion(comando, "case \"$1\" in *" + (falla.empty() ? std::string("/nunca/") : falla) +
                           "*) echo 'la bandeja esta vacia' >&2; exit 1;; esac\n"
                           "printf '%s\\n' \"$1\" >> '" +
                           impresas().string() + "'\n");
        e.contexto.ajustes.comandoImprimir = comando.string();
#endif
        crear();
    }
    fs::path impresas() const { return e.temporal.ruta() / "impresas"; }
    // The program a summary names for that command: on Windows cmd.exe, which runs the batch file.
    std::string programaImprimir() const {
#if defined(_WIN32)
        return "C:\\windows\\system32\\cmd.exe";
#else
        return (e.temporal.ruta() / "imprimir").string();
#endif
    }
    // The boxes (and questions) that told a print queue's end so far.
    int resumenes() const {
        int n = 0;
        for (const auto* lista : {&avisos, &preguntas})
            for (const Aviso& a : *lista)
                n += a.texto.starts_with("Entregadas ") || a.texto.starts_with("Enviadas ") ||
                     a.texto.starts_with("Guardados ");
        return n;
    }
    // Lets events run until `n` queues have told their end; the deadline is only a guard.
    bool esperarResumenes(int n) {
        return QTest::qWaitFor([&] { return resumenes() >= n; }, 120000);
    }
    template <class W>
    W* control(const char* nombre) {
        W* w = ventana->findChild<W*>(nombre);
        EXPECT_NE(w, nullptr) << nombre;
        return w;
    }
    bool visible(const char* nombre) { return control<QWidget>(nombre)->isVisible(); }
    // A click, and what it starts (a routine on a worker, the printers' list), as a user would
    // wait for it: the deadline is only a guard.
    void clic(const char* nombre) {
        pulsar(nombre);
        esperar(nombre);
    }
    // A click, and nothing waited for.
    void pulsar(const char* nombre) { QTest::mouseClick(control<QPushButton>(nombre), Qt::LeftButton); }
    void esperar(const char* que = "") {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !ventana->trabajando(); }, 120000)) << que;
        // What the routine reported last reaches the widgets.
        QTest::qWait(50);
    }
    void entrar(const char* usuario, const char* clave) {
        // QTest types ASCII keys only; the password may hold an "ñ".
        QTest::keyClicks(control<QLineEdit>("usuario"), QString::fromUtf8(usuario));
        control<QLineEdit>("clave")->insert(QString::fromUtf8(clave));
        clic("botonConectar");
    }

    Entorno e;
    std::vector<std::string> pedidos;
    std::vector<std::string> mensajes;
    std::vector<Aviso> avisos;
    std::vector<Aviso> preguntas;
    bool respuesta = true;
    std::vector<Aviso> preguntasCierre;  // asked as the window closed while something ran
    bool cancelarYCerrar = true;
    bool terminado = false;
    SistemaCaptura* sistema = nullptr;
    CajasPrueba* cajas = nullptr;  // the window's
    std::string trabajoImpresion;  // the print queues' rendering job the window is made with; empty: the real one
    std::unique_ptr<VentanaPrincipal> ventana;
};

}  // namespace orvendal::pruebas
