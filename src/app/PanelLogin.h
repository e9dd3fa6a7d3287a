#pragma once

#include <QFrame>

class QLabel;
class QLineEdit;
class QPushButton;

namespace orvendal {

struct ModeloVentana;

// Frame1: user name, password and "Conectar".
class PanelLogin : public QFrame {
  public:
    explicit PanelLogin(QWidget* padre);
    void mostrar(const ModeloVentana& v);

    QLineEdit* txtUser;
    QLineEdit* txtPwd;
    QPushButton* Command1;
    QLabel* Label5;
};

}  // namespace orvendal
