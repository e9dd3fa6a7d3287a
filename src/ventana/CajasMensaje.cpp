#include "ventana/CajasMensaje.h"

#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>

#include "ventana/Controles.h"

namespace orvendal {
namespace {

// A box shows its title whole: Qt sizes a message box by its text alone.
void anchoParaTitulo(QMessageBox& caja) {
    if (auto* rejilla = qobject_cast<QGridLayout*>(caja.layout())) {
        const int ancho = caja.fontMetrics().horizontalAdvance(caja.windowTitle()) + 160;
        rejilla->addItem(new QSpacerItem(ancho, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), rejilla->rowCount(),
                         0, 1, rejilla->columnCount());
    }
}

}  // namespace

void CajasMensaje::mostrar(const Aviso& aviso) {
    QMessageBox caja(aviso.tipo == TipoAviso::advertencia ? QMessageBox::Warning : QMessageBox::Information,
                     kTituloPrograma, qtexto(aviso.texto), QMessageBox::Ok, &padre_);
    caja.setTextFormat(Qt::PlainText);
    if (!aviso.detalles.empty()) caja.setDetailedText(qtexto(aviso.detalles));
    anchoParaTitulo(caja);
    caja.exec();
}

bool CajasMensaje::preguntar(const Aviso& aviso) {
    QMessageBox caja(QMessageBox::Question, kTituloPrograma, qtexto(aviso.texto), QMessageBox::Yes | QMessageBox::No,
                     &padre_);
    caja.setTextFormat(Qt::PlainText);
    caja.setDefaultButton(QMessageBox::Yes);
    caja.button(QMessageBox::Yes)->setText(QString::fromUtf8("S\u00ed"));
    caja.button(QMessageBox::No)->setText("No");
    if (!aviso.detalles.empty()) caja.setDetailedText(qtexto(aviso.detalles));
    anchoParaTitulo(caja);
    return caja.exec() == QMessageBox::Yes;
}

bool CajasMensaje::preguntarCierre(const Aviso& aviso) {
    QMessageBox caja(QMessageBox::Warning, kTituloPrograma, qtexto(aviso.texto), QMessageBox::NoButton, &padre_);
    caja.setTextFormat(Qt::PlainText);
    QPushButton* seguir = caja.addButton("Seguir", QMessageBox::RejectRole);
    QPushButton* cerrar = caja.addButton("Cancelar y cerrar", QMessageBox::DestructiveRole);
    caja.setDefaultButton(seguir);
    caja.setEscapeButton(seguir);
    anchoParaTitulo(caja);
    caja.exec();
    return caja.clickedButton() == cerrar;
}

}  // namespace orvendal
