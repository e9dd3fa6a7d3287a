#pragma once

#include <QFrame>
#include <string>

#include "servicio/InicioSesion.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace orvendal {

class ModeloVentana;

// User name, password and "Conectar"; while the login waits, what it does and "Cancelar". Enter
// in the user name goes on to the password; Enter in the password asks for the login, as
// "Conectar" does.
class PanelLogin : public QFrame {
    Q_OBJECT

  public:
    PanelLogin(const ModeloVentana& modelo, QWidget* padre);
    void mostrar();
    void enfocarUsuario();
    // The keys typed next go to the field to mend: the password when it was wrong, else the user name.
    void enfocarRechazo(RechazoLogin rechazo);

  signals:
    void loginPedido(const std::string& usuario, const std::string& clave);
    void cancelacionPedida();

  private:
    void pedirLogin();

    const ModeloVentana& modelo_;
    QLineEdit* usuario_;
    QLineEdit* clave_;
    QPushButton* botonConectar_;
    QPushButton* cancelarLogin_;
    QLabel* avisoConectado_;
    QLabel* progresoLogin_;
};

}  // namespace orvendal
