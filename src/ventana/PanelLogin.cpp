#include "ventana/PanelLogin.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ventana/Controles.h"

namespace orvendal {

PanelLogin::PanelLogin(QWidget* padre) : QFrame(padre) {
    setObjectName("panelLogin");
    // Two columns in the middle of the panel, a little above its centre.
    auto* rejilla = new QGridLayout(this);
    rejilla->setVerticalSpacing(16);
    rejilla->setHorizontalSpacing(0);
    rejilla->setColumnStretch(0, 1);
    rejilla->setColumnStretch(3, 1);
    rejilla->setColumnMinimumWidth(1, 120);
    rejilla->setColumnMinimumWidth(2, 160);
    rejilla->setRowStretch(0, 2);
    rejilla->setRowStretch(5, 3);
    auto etiqueta = [this, rejilla](const char* nombre, const QString& texto, int fila, QWidget* campo) {
        auto* l = crear<QLabel>(this, nombre);
        l->setText(texto);
        rejilla->addWidget(l, fila, 1);
        rejilla->addWidget(campo, fila, 2);
        // A screen reader names the field by its label.
        l->setBuddy(campo);
        campo->setAccessibleName(texto);
    };
    usuario = crear<QLineEdit>(this, "usuario");
    etiqueta("etiquetaUsuario", "Usuario", 1, usuario);
    clave = crear<QLineEdit>(this, "clave");
    etiqueta("etiquetaClave", QString::fromUtf8("Contrase\u00f1a"), 2, clave);
    clave->setEchoMode(QLineEdit::Password);
    // Each typed character shows as an at sign.
    clave->setStyleSheet("lineedit-password-character: 64");
    botonConectar = crear<QPushButton>(this, "botonConectar");
    botonConectar->setMinimumHeight(30);
    cancelarLogin = crear<QPushButton>(this, "cancelarLogin");
    cancelarLogin->setMinimumHeight(30);
    auto* botones = new QHBoxLayout;
    botones->setContentsMargins(0, 0, 0, 0);
    for (QPushButton* b : {botonConectar, cancelarLogin}) {
        turnarse(b);
        botones->addWidget(b);
    }
    rejilla->addLayout(botones, 3, 2);
    avisoConectado = crear<QLabel>(this, "avisoConectado");
    rejilla->addWidget(avisoConectado, 4, 1, 1, 2);
    avisoConectado->setStyleSheet("color: red;");
    // Where "Conectado OK" comes once in: before, what the login is doing.
    progresoLogin = crear<QLabel>(this, "progresoLogin");
    rejilla->addWidget(progresoLogin, 4, 1, 1, 2);
}

void PanelLogin::mostrar(const ModeloVentana& v) {
    aplicar(usuario, v.usuario);
    aplicar(clave, v.clave);
    botonConectar->setText(qtexto(v.botonConectar.texto));
    aplicar(botonConectar, v.botonConectar);
    cancelarLogin->setText(qtexto(v.cancelarLogin.texto));
    aplicar(cancelarLogin, v.cancelarLogin);
    progresoLogin->setText(qtexto(v.progresoLogin.texto));
    aplicar(progresoLogin, v.progresoLogin);
    avisoConectado->setText(qtexto(v.avisoConectado.texto));
    aplicar(avisoConectado, v.avisoConectado);
}

}  // namespace orvendal
