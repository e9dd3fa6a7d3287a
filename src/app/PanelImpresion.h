#pragma once

#include <QFrame>
#include <array>

class QButtonGroup;
class QComboBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace orvendal {

struct ModeloVentana;

// Frame3: the classroom, the kind of document, the period, the print choice and "Imprimir".
class PanelImpresion : public QFrame {
  public:
    explicit PanelImpresion(QWidget* padre);
    void mostrar(const ModeloVentana& v);
    // What the user chose or typed, into the model.
    void leer(ModeloVentana& v) const;

    QListWidget* List1;
    QLabel* Label7_1;
    QLabel* Label7_2;
    QLabel* Label6_2;
    QComboBox* ComboTipo;
    QComboBox* Combo1;
    std::array<QPushButton*, 2> Option2{};
    QButtonGroup* grupoOption2;
    QPushButton* Command2;
    QProgressBar* Barra3;
};

}  // namespace orvendal
