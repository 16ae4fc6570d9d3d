/*
 * Lets a site program ask about the open screens and act on the current one. The procedures start
 * from the Workspace, and defineScreenProcedures wraps them for the engine, converting arguments
 * and results. The wrappers hold the workspace by reference, so it must outlive their use.
 */
#include "framework/screens/screen_procedures.h"

#include "platform/script/script_call.h"

#include <QtWidgets>

namespace kesta {

namespace {

constexpr int enterCode = 13;

Value valueOf(const QVariant& property)
{
    switch (property.typeId()) {
    case QMetaType::Bool:
        return property.toBool();
    case QMetaType::Int:
    case QMetaType::Double:
        // Numbers pass through their text, so a double of 0.1 becomes the decimal 0.1.
        return Decimal::parseLeading(property.toString());
    default:
        return property.toString();
    }
}

} // namespace

bool isnullobj(const Workspace& workspace, const QString& name)
{
    return workspace.isOpen(name.section(u'.', 0, 0).trimmed());
}

QVariant isSenabled(const Workspace& workspace, const QString& path)
{
    // For "form1.savebtn.enabled" this finds form1, then savebtn at any depth inside it; a lone
    // "enabled" reads the screen itself.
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
    // Posted, not sent, so Down arrives after the present key is dealt with; the event queue
    // deletes the event.
    if (screen && screen->isEditing() && screen->focusWidget() && (key == Qt::Key_Return || key == Qt::Key_Enter))
        QApplication::postEvent(screen->focusWidget(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier));
}

void defineScreenProcedures(ScriptEngine& engine, const Workspace& workspace)
{
    define(engine, "isnullobj", [&](ScriptCall c) { return isnullobj(workspace, c.text(0)); });
    define(engine, "isSenabled", [&](ScriptCall c) { return valueOf(isSenabled(workspace, c.text(0))); });
    define(engine, "appendkey", [&](ScriptCall c) {
        const int mode = c.whole(1);
        if (c.whole(0) == enterCode && (mode == int(Mode::New) || mode == int(Mode::Edit)))
            appendkey(workspace, Qt::Key_Return);
    });
}

} // namespace kesta
