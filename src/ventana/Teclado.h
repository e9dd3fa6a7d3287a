#pragma once

#include <QObject>

namespace orvendal {

// Enter on a focused button presses it, as Space does; Enter in an editable box's text does
// nothing (typing never chooses an item).
class TeclaEnter : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
};

}  // namespace orvendal
