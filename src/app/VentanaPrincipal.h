#pragma once

#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <thread>

#include "platform/Escritorio.h"
#include "platform/Transporte.h"
#include "printing/SistemaImpresion.h"
#include "service/Ajustes.h"
#include "service/Alumnos.h"
#include "service/Contexto.h"
#include "service/Materias.h"
#include "service/ModeloVentana.h"
#include "service/Salones.h"
#include "service/Sesion.h"

class QButtonGroup;
class QLabel;
class QPushButton;

namespace orvendal {

class PanelLogin;
class PanelDescarga;
class PanelImpresion;
class PanelHistoricos;
class ColasVentana;
struct ResumenCola;
enum class ModoCola;

inline constexpr const char* kTituloPrograma = "Historicos Orvendal";

// The program's only window: the banner, the four panel buttons and the four panels stacked on
// one spot. It owns the model of its controls, which follows the routines' progress, and shows
// it whenever they let events run.
class VentanaPrincipal : public QWidget {
  public:
    // Without a print system, the system's CUPS.
    VentanaPrincipal(Ajustes ajustes, std::unique_ptr<Transporte> transporte, std::unique_ptr<Escritorio> escritorio,
                     std::unique_ptr<SistemaImpresion> sistema = nullptr);
    ~VentanaPrincipal() override;

    // Seams: how a message is shown (a modal OK box), how a question is asked (Yes and No; true
    // for Yes) and how closing ends the process (at once).
    std::function<void(const Aviso&)> mostrarMensaje;
    std::function<bool(const Aviso&)> preguntar;
    std::function<void()> terminar;
    // The rendering job the print queues start; empty: orvendal-imprimir beside the program.
    std::string trabajoImpresion;

    ModeloVentana& modelo() { return modelo_; }
    Contexto& contexto() { return contexto_; }
    const Sesion& sesion() const { return sesion_; }
    // Shows the model in the widgets.
    void sincronizar();
    // Whether the printers' list is being read (off this thread), the box waiting for it.
    bool leyendoImpresoras() const { return leyendoImpresoras_; }

  protected:
    void closeEvent(QCloseEvent* evento) override;

  private:
    // What runs: one of each at a time; a login beside nothing else; a batch may run inside a
    // download (the download waits for it), a download never inside a batch.
    enum class Accion { login, descarga, lote };
    class EnCurso;
    bool puedeEmpezar(Accion a) const;
    void ajustarBotones();

    void elegirPanel(int k);
    void conectar();
    void descargar(bool soloFaltantes = false);
    void ajustarReintentar();
    void imprimir();
    void elegirTipo();
    void listarImpresoras();
    void mostrarImpresoras(Resultado<std::vector<DestinoImpresion>> destinos);
    void ajustarImpresora();
    void colaAvanzada(ModoCola modo, int hechas, int total, bool ultima);
    void colaTerminada(const ResumenCola& resumen);
    void verHistorico();
    void verProblemas();
    void buscar();
    void abrirDocumento(const std::string& ruta);
    void listarHistoricos();

    bool enLogin_ = false, enDescarga_ = false, enLote_ = false;
    bool conectado_ = false;
    std::unique_ptr<Transporte> transporte_;
    std::unique_ptr<Escritorio> escritorio_;
    ModeloVentana modelo_;
    Contexto contexto_;
    Sesion sesion_;
    Salones salones_;
    Alumnos alumnos_;
    Materias materias_;
    std::vector<DestinoImpresion> destinos_;

    QLabel* banner_;
    std::array<QPushButton*, 4> botonesPanel_{};
    QButtonGroup* grupoPaneles_;
    PanelLogin* login_;
    PanelDescarga* descarga_;
    PanelImpresion* impresion_;
    PanelHistoricos* historicos_;
    // Last: its queues' threads end before anything they report to goes.
    std::unique_ptr<ColasVentana> colas_;
    // After the queues, whose print system it reads: joined first as the window goes.
    bool leyendoImpresoras_ = false;
    std::jthread lecturaImpresoras_;
};

}  // namespace orvendal
