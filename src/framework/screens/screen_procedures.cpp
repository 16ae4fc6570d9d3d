#include "framework/screens/screen_procedures.h"

#include <QtWidgets>

namespace kesta {

QVariant isSenabled(const Workspace& workspace, const QString& path)
{
    QStringList names = path.split(u'.');
    const QByteArray property = names.takeLast().toUtf8();
    const QObject* object = workspace.current();
    for (const QString& name : names)
        object = object ? object->findChild<QObject*>(name) : nullptr;
    const QVariant value = object ? object->property(property) : QVariant();
    return value.isValid() ? value : QVariant(false);
}

void appendkey(const Workspace& workspace, int key)
{
    const Screen* screen = workspace.current();
    if (screen && screen->isEditing() && screen->focusWidget() && (key == Qt::Key_Return || key == Qt::Key_Enter))
        QApplication::postEvent(screen->focusWidget(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier));
}

} // namespace kesta
