/*
 * Lays out the login form, turns its keys and buttons into two signals, and paints the model's
 * state onto its widgets. What the user types stays in the two fields until pedirLogin sends both
 * texts out with loginPedido; cancelling goes out as cancelacionPedida. The model is held const,
 * so answers come back the other way: the owner changes the model and then calls mostrar. The
 * focus methods are for the owner to call once an attempt has ended.
 */
#include "ventana/PanelLogin.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ventana/Controles.h"

namespace orvendal {

PanelLogin::PanelLogin(const ModeloVentana& modelo, QWidget* padre) : QFrame(padre), modelo_(modelo) {
    setObjectName("panelLogin");
    // Two columns in the middle of the panel, a little above its centre.
    auto* rejilla = new QGridLayout(this);
    rejilla->setVerticalSpacing(16);
    rejilla->setHorizontalSpacing(0);
    rejilla->setColumnStretch(0, 1);
    rejilla->setColumnStretch(3, 1);
    rejilla->setColumnMinimumWidth(1, 120);
    rejilla->setColumnMinimumWidth(2, 160);
    // The empty rows 0 and 5 share the spare height 2 to 3: of 100 spare pixels, 40 go above the
    // form and 60 below.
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
    usuario_ = crear<QLineEdit>(this, "usuario");
    etiqueta("etiquetaUsuario", "Usuario", 1, usuario_);
    clave_ = crear<QLineEdit>(this, "clave");
    etiqueta("etiquetaClave", QString::fromUtf8("Contrase\u00f1a"), 2, clave_);
    clave_->setEchoMode(QLineEdit::Password);
    // Each typed character shows as an at sign.
    clave_->setStyleSheet("lineedit-password-character: 64");
    botonConectar_ = crear<QPushButton>(this, "botonConectar");
    botonConectar_->setMinimumHeight(30);
    cancelarLogin_ = crear<QPushButton>(this, "cancelarLogin");
    cancelarLogin_->setMinimumHeight(30);
    auto* botones = new QHBoxLayout;
    botones->setContentsMargins(0, 0, 0, 0);
    for (QPushButton* b : {botonConectar_, cancelarLogin_}) {
        turnarse(b);
        botones->addWidget(b);
    }
    rejilla->addLayout(botones, 3, 2);
    avisoConectado_ = crear<QLabel>(this, "avisoConectado");
    rejilla->addWidget(avisoConectado_, 4, 1, 1, 2);
    avisoConectado_->setStyleSheet("color: red;");
    // Where "Conectado OK" comes once in: before, what the login is doing.
    progresoLogin_ = crear<QLabel>(this, "progresoLogin");
    rejilla->addWidget(progresoLogin_, 4, 1, 1, 2);

    connect(usuario_, &QLineEdit::returnPressed, clave_, [this] { clave_->setFocus(); });
    // Enter here does not pass through the button, so a disabled "Conectar" does not stop it; the
    // receiver, VentanaPrincipal::conectar, checks whether a login may start.
    connect(clave_, &QLineEdit::returnPressed, this, [this] { pedirLogin(); });
    connect(botonConectar_, &QPushButton::clicked, this, [this] { pedirLogin(); });
    connect(cancelarLogin_, &QPushButton::clicked, this, &PanelLogin::cancelacionPedida);
}

void PanelLogin::pedirLogin() { emit loginPedido(usuario_->text().toStdString(), clave_->text().toStdString()); }

void PanelLogin::enfocarUsuario() { usuario_->setFocus(); }

void PanelLogin::enfocarRechazo(RechazoLogin rechazo) {
    QLineEdit* campo = rechazo == RechazoLogin::incorrecto ? clave_ : usuario_;
    campo->setFocus();
    // With the old text selected, the next key replaces it instead of adding to it.
    campo->selectAll();
}

void PanelLogin::mostrar() {
    const ModeloVentana& v = modelo_;
    // No setText here for the two fields, unlike the buttons and labels below: their text is the
    // user's, and a refresh can come while it is being typed.
    aplicar(usuario_, v.usuario);
    aplicar(clave_, v.clave);
    botonConectar_->setText(qtexto(v.botonConectar.texto));
    aplicar(botonConectar_, v.botonConectar);
    cancelarLogin_->setText(qtexto(v.cancelarLogin.texto));
    aplicar(cancelarLogin_, v.cancelarLogin);
    progresoLogin_->setText(qtexto(v.progresoLogin.texto));
    aplicar(progresoLogin_, v.progresoLogin);
    avisoConectado_->setText(qtexto(v.avisoConectado.texto));
    aplicar(avisoConectado_, v.avisoConectado);
}

}  // namespace orvendal
