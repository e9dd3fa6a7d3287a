/*
 * Filters Enter on buttons and line edits.
 */
#include "ventana/Teclado.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLineEdit>

namespace orvendal {

bool TeclaEnter::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() != QEvent::KeyPress) return false;
    const int tecla = static_cast<QKeyEvent*>(evento)->key();
    if (tecla != Qt::Key_Return && tecla != Qt::Key_Enter) return false;
    if (auto* boton = qobject_cast<QAbstractButton*>(objeto)) {
        // A disabled button is not clicked, yet the key is still consumed, so it goes no further.
        if (boton->isEnabled()) boton->click();
        return true;
    }
    // True swallows the key before the line edit sees it.
    return qobject_cast<QLineEdit*>(objeto) != nullptr;
}

}  // namespace orvendal
