#pragma once

#include <QFrame>
#include <array>

#include "impresion/Lotes.h"

class QButtonGroup;
class QComboBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

namespace orvendal {

class ModeloVentana;

// The classroom, the kind of document, the period, the print choice, the printer and "Imprimir",
// with the batch's bar and its print queue's progress. Every choice reaches the model as it is
// made, so that no refresh can undo it; "Imprimir" asks for the batch the choices make.
class PanelImpresion : public QFrame {
    Q_OBJECT

  public:
    PanelImpresion(ModeloVentana& modelo, QWidget* padre);
    // What the routines changed. The user's choices are in the model already, so this never undoes one.
    void mostrar();
    // The keys typed next go to what a refused batch asks for.
    void enfocarRechazo(RechazoLote rechazo);

  signals:
    void lotePedido(const EleccionLote& eleccion);
    void cancelacionPedida();

  private:
    // The right column: the kind and the period; then the print choice, the printer, "Imprimir",
    // the bar and the queue's progress. Then every choice bound to the model, and the intents.
    void disponerTipo(QVBoxLayout& derecha);
    void disponerSalida(QVBoxLayout& derecha);
    void enlazar();

    ModeloVentana& modelo_;
    QListWidget* salones_;
    QLabel* pasoSalon_;
    QLabel* pasoTipo_;
    QLabel* notaBoletines_;
    QComboBox* tipoDocumento_;
    QComboBox* periodo_;
    std::array<QPushButton*, 3> opcionesImpresion_{};
    QButtonGroup* grupoImpresion_;
    QLabel* etiquetaImpresora_;
    QComboBox* impresora_;
    QPushButton* botonImprimir_;
    QPushButton* cancelarLote_;
    QProgressBar* barraLote_;
    QLabel* textoCola_;
};

}  // namespace orvendal
