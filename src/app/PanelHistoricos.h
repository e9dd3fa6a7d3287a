#pragma once

#include <QFrame>

class QListWidget;
class QPushButton;

namespace orvendal {

struct ModeloVentana;

// Frame4: the historics on disk and "Ver Historico Año Seleccionado".
class PanelHistoricos : public QFrame {
  public:
    explicit PanelHistoricos(QWidget* padre);
    void mostrar(const ModeloVentana& v);

    QListWidget* lstHistoricos;
    QPushButton* Command4;
};

}  // namespace orvendal
