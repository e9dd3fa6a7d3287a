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

class ModeloVentana;

// The classroom, the kind of document, the period, the print choice, the printer and "Imprimir",
// with the batch's bar and its print queue's progress.
class PanelImpresion : public QFrame {
  public:
    explicit PanelImpresion(QWidget* padre);
    // What the routines changed. The user's choices reach the model as they are made, so this
    // never undoes one.
    void mostrar(const ModeloVentana& v);

    QListWidget* salones;
    QLabel* pasoSalon;
    QLabel* pasoTipo;
    QLabel* notaBoletines;
    QComboBox* tipoDocumento;
    QComboBox* periodo;
    std::array<QPushButton*, 3> opcionesImpresion{};
    QButtonGroup* grupoImpresion;
    QLabel* etiquetaImpresora;
    QComboBox* impresora;
    QPushButton* botonImprimir;
    QPushButton* cancelarLote;
    QProgressBar* barraLote;
    QLabel* textoCola;
};

}  // namespace orvendal
