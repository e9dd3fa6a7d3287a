#pragma once

#include <QFrame>

class QLabel;
class QLineEdit;
class QPushButton;

namespace orvendal {

class ModeloVentana;

// User name, password and "Conectar"; while the login waits, what it does and "Cancelar".
class PanelLogin : public QFrame {
  public:
    explicit PanelLogin(QWidget* padre);
    void mostrar(const ModeloVentana& v);

    QLineEdit* usuario;
    QLineEdit* clave;
    QPushButton* botonConectar;
    QPushButton* cancelarLogin;
    QLabel* avisoConectado;
    QLabel* progresoLogin;
};

}  // namespace orvendal
