#include "framework/controls/stop_key.h"

#include <QtWidgets>

namespace kesta {

StopKey::StopKey()
{
    qApp->installEventFilter(this);
}

bool StopKey::wasPressed()
{
    const QScopedValueRollback polling(polling_, true);
    QApplication::processEvents();
    return pressed_;
}

bool StopKey::eventFilter(QObject*, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F4)
        return pressed_ = true;
    // Nothing else may be started in the middle of the run; its progress window still takes its clicks.
    return polling_ && event->isInputEvent() && !QApplication::activeModalWidget();
}

} // namespace kesta
