#include "app/PanelLogin.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/Controles.h"

namespace orvendal {

PanelLogin::PanelLogin(QWidget* padre) : QFrame(padre) {
    setObjectName("Frame1");
    auto etiqueta = [this](const char* nombre, const QString& texto, int x, int y) {
        crear<QLabel>(this, nombre, x, y, 120, 22)->setText(texto);
    };
    etiqueta("Label1", "Usuario", 170, 60);
    txtUser = crear<QLineEdit>(this, "txtUser", 290, 58, 160, 24);
    etiqueta("Label2", QString::fromUtf8("Contrase\u00f1a"), 170, 100);
    txtPwd = crear<QLineEdit>(this, "txtPwd", 290, 98, 160, 24);
    txtPwd->setEchoMode(QLineEdit::Password);
    // Each typed character shows as an at sign.
    txtPwd->setStyleSheet("lineedit-password-character: 64");
    Command1 = crear<QPushButton>(this, "Command1", 290, 140, 160, 30);
    Label5 = crear<QLabel>(this, "Label5", 170, 190, 300, 22);
    Label5->setStyleSheet("color: red;");
}

void PanelLogin::mostrar(const ModeloVentana& v) {
    aplicar(txtUser, v.txtUser);
    aplicar(txtPwd, v.txtPwd);
    Command1->setText(qtexto(v.Command1.texto));
    aplicar(Command1, v.Command1);
    Label5->setText(qtexto(v.Label5.texto));
    aplicar(Label5, v.Label5);
}

}  // namespace orvendal
