#pragma once

#include <QLabel>
#include <QSizePolicy>
#include <QString>
#include <QWidget>
#include <type_traits>

#include "modelo/ModeloVentana.h"

namespace orvendal {

inline QString qtexto(const std::string& utf8) { return QString::fromStdString(utf8); }

// A control of a panel, named as the model names it; its panel's layout places it. A hidden
// control keeps its room, so that nothing moves as the model shows and hides controls. A label
// shows its text as written: what it shows can come from the service, and must never be taken
// for markup.
template <class W>
W* crear(QWidget* padre, const QString& nombre) {
    auto* w = new W(padre);
    w->setObjectName(nombre);
    QSizePolicy politica = w->sizePolicy();
    politica.setRetainSizeWhenHidden(true);
    w->setSizePolicy(politica);
    if constexpr (std::is_base_of_v<QLabel, W>) w->setTextFormat(Qt::PlainText);
    return w;
}

// Two controls that take turns in one place ("Conectar" and "Cancelar"): the one shown takes the
// whole place, the hidden one none.
inline void turnarse(QWidget* w) {
    QSizePolicy politica = w->sizePolicy();
    politica.setRetainSizeWhenHidden(false);
    w->setSizePolicy(politica);
}

// A widget made to show a control of the model: visibility and enabled state.
inline void aplicar(QWidget* w, const Control& c) {
    w->setVisible(c.visible);
    w->setEnabled(c.habilitado);
}

}  // namespace orvendal
