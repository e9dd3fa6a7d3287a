#pragma once

#include <QString>
#include <QWidget>

#include "service/ModeloVentana.h"

namespace orvendal {

inline QString qtexto(const std::string& utf8) { return QString::fromStdString(utf8); }

// A control of a panel, named as the model names it, at its place.
template <class W>
W* crear(QWidget* padre, const QString& nombre, int x, int y, int ancho, int alto) {
    auto* w = new W(padre);
    w->setObjectName(nombre);
    w->setGeometry(x, y, ancho, alto);
    return w;
}

// A widget made to show a control of the model: visibility and enabled state.
inline void aplicar(QWidget* w, const Control& c) {
    w->setVisible(c.visible);
    w->setEnabled(c.habilitado);
}

}  // namespace orvendal
