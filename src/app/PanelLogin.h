/*
 * The login panel: the constructor builds its widgets, mostrar refreshes them, and other code can
 * reach them through the public pointers.
 */
#pragma once

#include <QFrame>

class QLabel;
class QLineEdit;
class QPushButton;

namespace orvendal {

class ModeloVentana;

// User name, password and "Conectar".
class PanelLogin : public QFrame {
  public:
    explicit PanelLogin(QWidget* padre);
    void mostrar(const ModeloVentana& v);

    QLineEdit* usuario;
    QLineEdit* clave;
    QPushButton* botonConectar;
    QLabel* avisoConectado;
};

}  // namespace orvendal
