#pragma once

#include <QObject>

class QKeyEvent;
class QWidget;

namespace kesta {

/// A part of a screen that shows data and takes keys: an input, a grid or a list.
class Control : public QObject {
public:
    virtual QWidget& widget() const = 0;
    /// Shows the rows as they are now.
    virtual void refresh() = 0;
    /// Only what can be edited or seen; called after each keystroke.
    virtual void refreshState() {}
    /// Offered each key pressed inside the widget, before the screen and the widget itself.
    virtual bool handleKey(const QKeyEvent&) { return false; }
    /// The focus has come to the widget.
    virtual void focused() {}
};

} // namespace kesta
