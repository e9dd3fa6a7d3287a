#pragma once

#include <QPixmap>
#include <QWidget>
#include <array>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "impresion/Lotes.h"
#include "impresion/SistemaImpresion.h"
#include "modelo/ModeloVentana.h"
#include "modelo/Trabajador.h"
#include "plataforma/Escritorio.h"
#include "plataforma/Transporte.h"
#include "servicio/Ajustes.h"
#include "servicio/InicioSesion.h"
#include "servicio/Sesion.h"
#include "ventana/Cajas.h"

class QButtonGroup;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QTimer;

namespace orvendal {

class PanelLogin;
class PanelDescarga;
class PanelImpresion;
class PanelHistoricos;
class ColasVentana;
class ColaImpresion;
class Seguimiento;
struct ResumenCola;
enum class ModoCola;

// The program's only window: the banner, the four panel buttons and the four panels stacked on
// one spot. It owns the model of its controls; each panel binds its widgets to it and says what
// the user asked for, and the window hands those requests to the workers and shows what comes
// back; it only shows and asks. Every routine runs on a worker: login, download, repair and
// batches on one (the service is asked one request at a time), verification and search on another
// (the disk only). Their progress and outcomes come back as queued events; "Cancelar" (or Esc)
// stops the one the panel shows. It tells and asks the user through its Cajas.
class VentanaPrincipal : public QWidget {
    Q_OBJECT

  public:
    // Without a print system, the system's CUPS; without boxes, message boxes over the window;
    // without a rendering job for the print queues, orvendal-imprimir beside the program.
    VentanaPrincipal(Ajustes ajustes, std::unique_ptr<Transporte> transporte, std::unique_ptr<Escritorio> escritorio,
                     std::unique_ptr<SistemaImpresion> sistema = nullptr, std::unique_ptr<Cajas> cajas = nullptr,
                     std::string trabajoImpresion = {});
    ~VentanaPrincipal() override;

    // Whether something the window started off its thread has not ended yet: a routine running or
    // waiting on a worker, or the printers' list being read.
    bool trabajando() const;

  signals:
    // The window has closed and nothing it waited for runs any more: the program may end.
    void cerrada();

  protected:
    void closeEvent(QCloseEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

  private:
    // What runs: one of each at a time; a login beside nothing else; a batch may run inside a
    // download (at its next item), a download never inside a batch.
    enum class Accion { login, descarga, lote };
    struct Rutinas;
    // The banner, the panel buttons and the panels; the model's front-end side; the panels'
    // intents wired to the routines; the size it opens at.
    void disponer();
    void prepararModelo();
    void conectarPaneles();
    void abrirATamano();
    // Shows the model in the widgets.
    void sincronizar();
    // Whether a routine runs or waits on a worker; and that, or a print queue has pages left.
    bool rutinasEnCurso() const;
    bool ocupada() const;
    bool puedeEmpezar(Accion a) const;
    void ajustarBotones();
    // The model shown again soon, once for the many events a routine sends.
    void programarSincronia();

    void elegirPanel(int k);
    void conectar(const std::string& usuario, const std::string& clave);
    void intentoLogin(int intento, int maximo);
    void mostrarEspera();
    void terminarLogin(std::optional<Resultado<Ingreso, RechazoLogin>> login);
    void descargar(bool soloFaltantes = false);
    void terminarDescarga(const std::optional<Fallo>& noEmpezada);
    void ajustarReintentar();
    void imprimir(const EleccionLote& eleccion);
    void terminarLote(ColaImpresion& cola, std::optional<RechazoLote> rechazo);
    void cancelarVisible();
    void listarImpresoras();
    void mostrarImpresoras(Resultado<std::vector<DestinoImpresion>> destinos);
    void colaAvanzada(ModoCola modo, int hechas, int total, bool ultima);
    void colaTerminada(const ResumenCola& resumen);
    void verHistorico(const std::filesystem::path& historico);
    void verProblemas(const std::filesystem::path& historico, int fila);
    void buscar(const std::string& texto, const std::optional<std::string>& anio);
    void abrirDocumento(const std::string& ruta);
    void listarHistoricos();
    // What closing now would lose, a line each; empty when nothing runs.
    std::string loQueSePierde() const;
    void cerrarAlTerminar();

    bool enLogin_ = false, enDescarga_ = false, enLote_ = false;
    int busquedas_ = 0;  // verifications and searches under way
    bool conectado_ = false;
    bool cerrando_ = false;
    bool sincroniaPendiente_ = false;
    std::unique_ptr<Escritorio> escritorio_;
    std::unique_ptr<Cajas> cajas_;
    std::string trabajoImpresion_;
    ModeloVentana modelo_;
    Ajustes ajustes_;  // the window's own copy: the routines' is the workers'
    Sesion sesion_;    // a copy of the accepted login's
    std::vector<DestinoImpresion> destinos_;
    int ordenLogin_ = 0, ordenDescarga_ = 0, ordenLote_ = 0;
    std::chrono::steady_clock::time_point inicioIntento_{};
    std::string textoIntento_;

    QLabel* banner_;
    QPixmap imagenBanner_;
    std::array<QPushButton*, 4> botonesPanel_{};
    QButtonGroup* grupoPaneles_;
    QHBoxLayout* filaBotones_;
    QGridLayout* paneles_;
    PanelLogin* login_;
    PanelDescarga* descarga_;
    PanelImpresion* impresion_;
    PanelHistoricos* historicos_;
    QTimer* relojLogin_;
    // Its queues' threads end before anything they report to goes.
    std::unique_ptr<ColasVentana> colas_;
    // The adapter of the routines' progress, and what they work with: the workers' only.
    std::unique_ptr<Seguimiento> seguimiento_;
    std::unique_ptr<Rutinas> rutinas_;
    // After all they use: each stops and joins its thread first as the window goes.
    std::unique_ptr<Trabajador> red_, disco_;
    std::jthread lecturaImpresoras_;
};

}  // namespace orvendal
