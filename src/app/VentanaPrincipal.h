#pragma once

#include <QWidget>
#include <array>
#include <functional>
#include <memory>

#include "platform/Escritorio.h"
#include "platform/Transporte.h"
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

inline constexpr const char* kTituloPrograma = "Historicos Orvendal";

// The program's only window: the banner, the four panel buttons and the four panels stacked on
// one spot. It owns the model of its controls, which follows the routines' progress, and shows
// it whenever they let events run.
class VentanaPrincipal : public QWidget {
  public:
    VentanaPrincipal(Ajustes ajustes, std::unique_ptr<Transporte> transporte, std::unique_ptr<Escritorio> escritorio);
    ~VentanaPrincipal() override;

    // Seams: how a message is shown (a modal OK box) and how closing ends the process (at once).
    std::function<void(const Aviso&)> mostrarMensaje;
    std::function<void()> terminar;

    ModeloVentana& modelo() { return modelo_; }
    Contexto& contexto() { return contexto_; }
    const Sesion& sesion() const { return sesion_; }
    // Shows the model in the widgets.
    void sincronizar();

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
    void descargar();
    void imprimir();
    void elegirTipo();
    void verHistorico();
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

    QLabel* banner_;
    std::array<QPushButton*, 4> botonesPanel_{};
    QButtonGroup* grupoPaneles_;
    PanelLogin* login_;
    PanelDescarga* descarga_;
    PanelImpresion* impresion_;
    PanelHistoricos* historicos_;
};

}  // namespace orvendal
