#pragma once

#include <QLabel>
#include <QString>
#include <QWidget>
#include <type_traits>

#include "service/ModeloVentana.h"

namespace orvendal {

inline QString qtexto(const std::string& utf8) { return QString::fromStdString(utf8); }

// A control of a panel, named as the model names it, at its place. A label shows its text as
// written: what it shows can come from the service, and must never be taken for markup.
template <class W>
W* crear(QWidget* padre, const QString& nombre, int x, int y, int ancho, int alto) {
    auto* w = new W(padre);
    w->setObjectName(nombre);
    w->setGeometry(x, y, ancho, alto);
    if constexpr (std::is_base_of_v<QLabel, W>) w->setTextFormat(Qt::PlainText);
    return w;
}

// A widget made to show a control of the model: visibility and enabled state.
inline void aplicar(QWidget* w, const Control& c) {
    w->setVisible(c.visible);
    w->setEnabled(c.habilitado);
}

}  // namespace orvendal
