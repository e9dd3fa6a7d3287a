/*
 * Builds the login form and refreshes it from the window's model. The widgets stand in the two
 * middle columns of a grid whose outer rows and columns are empty and take the spare space.
 * mostrar sets the texts of the button and the notice itself; the two input fields it only hands
 * to aplicar with their models.
 */
#include "app/PanelLogin.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/Controles.h"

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
    // Of 100 spare pixels, 40 go above the form and 60 below.
    rejilla->setRowStretch(0, 2);
    rejilla->setRowStretch(5, 3);
    // Labels go in column 1; each field goes in column 2 of its label's row.
    auto etiqueta = [this, rejilla](const char* nombre, const QString& texto, int fila) {
        auto* l = crear<QLabel>(this, nombre);
        l->setText(texto);
        rejilla->addWidget(l, fila, 1);
    };
    etiqueta("etiquetaUsuario", "Usuario", 1);
    usuario = crear<QLineEdit>(this, "usuario");
    rejilla->addWidget(usuario, 1, 2);
    etiqueta("etiquetaClave", QString::fromUtf8("Contrase\u00f1a"), 2);
    clave = crear<QLineEdit>(this, "clave");
    rejilla->addWidget(clave, 2, 2);
    clave->setEchoMode(QLineEdit::Password);
    // Each typed character shows as an at sign.
    clave->setStyleSheet("lineedit-password-character: 64");
    botonConectar = crear<QPushButton>(this, "botonConectar");
    botonConectar->setMinimumHeight(30);
    rejilla->addWidget(botonConectar, 3, 2);
    avisoConectado = crear<QLabel>(this, "avisoConectado");
    // Spans columns 1 and 2, under the labels and the fields alike.
    rejilla->addWidget(avisoConectado, 4, 1, 1, 2);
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
