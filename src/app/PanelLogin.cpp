#include "app/PanelLogin.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/Controles.h"

namespace orvendal {

PanelLogin::PanelLogin(QWidget* padre) : QFrame(padre) {
    setObjectName("panelLogin");
    auto etiqueta = [this](const char* nombre, const QString& texto, int x, int y) {
        crear<QLabel>(this, nombre, x, y, 120, 22)->setText(texto);
    };
    etiqueta("etiquetaUsuario", "Usuario", 170, 60);
    usuario = crear<QLineEdit>(this, "usuario", 290, 58, 160, 24);
    etiqueta("etiquetaClave", QString::fromUtf8("Contrase\u00f1a"), 170, 100);
    clave = crear<QLineEdit>(this, "clave", 290, 98, 160, 24);
    clave->setEchoMode(QLineEdit::Password);
    // Each typed character shows as an at sign.
    clave->setStyleSheet("lineedit-password-character: 64");
    botonConectar = crear<QPushButton>(this, "botonConectar", 290, 140, 160, 30);
    avisoConectado = crear<QLabel>(this, "avisoConectado", 170, 190, 300, 22);
    avisoConectado->setStyleSheet("color: red;");
}

void PanelLogin::mostrar(const ModeloVentana& v) {
    aplicar(usuario, v.usuario);
    aplicar(clave, v.clave);
    botonConectar->setText(qtexto(v.botonConectar.texto));
    aplicar(botonConectar, v.botonConectar);
    avisoConectado->setText(qtexto(v.avisoConectado.texto));
    aplicar(avisoConectado, v.avisoConectado);
}

}  // namespace orvendal
