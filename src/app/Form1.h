#pragma once

#include <QWidget>
#include <array>
#include <functional>
#include <memory>

#include "platform/Shell.h"
#include "platform/Transporte.h"
#include "service/Ajustes.h"
#include "service/ModeloVentana.h"
#include "service/Module1.h"
#include "service/tcAlumnos.h"
#include "service/tcMaterias.h"
#include "service/tcSalones.h"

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
// one spot. It owns the model the routines change and shows it whenever they let events run.
class Form1 : public QWidget {
  public:
    Form1(Ajustes ajustes, std::unique_ptr<Transporte> transporte, std::unique_ptr<Shell> shell);
    ~Form1() override;

    // Seams: how a message is shown (a modal OK box) and how closing ends the process (at once).
    std::function<void(const QString&)> mostrarMensaje;
    std::function<void()> terminar;

    ModeloVentana& modelo() { return ventana_; }
    Module1& modulo() { return *modulo_; }
    // Shows the model in the widgets.
    void sincronizar();

  protected:
    void closeEvent(QCloseEvent* evento) override;

  private:
    void elegirPanel(int k);
    void conectar();
    void descargar();
    void imprimir();

    std::unique_ptr<Transporte> transporte_;
    std::unique_ptr<Shell> shell_;
    ModeloVentana ventana_;
    std::unique_ptr<Module1> modulo_;
    tcSalones Salones;
    tcAlumnos Alumnos;
    std::unique_ptr<tcMaterias> materias_;  // created on first use by the download

    QLabel* Image1;
    std::array<QPushButton*, 4> Option1{};
    QButtonGroup* grupoOption1;
    PanelLogin* login_;
    PanelDescarga* descarga_;
    PanelImpresion* impresion_;
    PanelHistoricos* historicos_;
};

}  // namespace orvendal
