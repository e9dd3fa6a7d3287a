#pragma once

#include <QFrame>
#include <array>

class QLabel;
class QProgressBar;
class QPushButton;

namespace orvendal {

struct ModeloVentana;
class Barra;

// Frame2: what a historic holds, the notes, "Descargar" and the two bars of a run.
class PanelDescarga : public QFrame {
  public:
    explicit PanelDescarga(QWidget* padre);
    void mostrar(const ModeloVentana& v);

    std::array<QLabel*, 11> Label6{};  // items 2 lives on the print panel
    QLabel* Label4;
    QLabel* Label7_0;
    QPushButton* Command3;
    QProgressBar* barra1;
    QProgressBar* barra2;
    QLabel* estadoTS;
    QLabel* estadoHS;
};

// A bar as the model holds it.
void mostrarBarra(QProgressBar* barra, const Barra& modelo);

}  // namespace orvendal
