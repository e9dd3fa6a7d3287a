#pragma once

#include <QFrame>

class QListWidget;
class QPushButton;

namespace orvendal {

class ModeloVentana;

// The historics on disk and "Ver Historico Año Seleccionado".
class PanelHistoricos : public QFrame {
  public:
    explicit PanelHistoricos(QWidget* padre);
    void mostrar(const ModeloVentana& v);

    QListWidget* historicos;
    QPushButton* botonVerHistorico;
};

}  // namespace orvendal
