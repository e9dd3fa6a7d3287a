#pragma once

#include <QString>
#include <QWidget>

#include "service/ModeloVentana.h"

namespace orvendal {

inline QString qtexto(const std::string& utf8) { return QString::fromStdString(utf8); }

// A widget made to show a control of the model: visibility and enabled state.
inline void aplicar(QWidget* w, const Control& c) {
    w->setVisible(c.visible);
    w->setEnabled(c.habilitado);
}

}  // namespace orvendal
