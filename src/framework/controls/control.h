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
    /// Whether its coming into the focus, while no other control is being edited, changes nothing that the screen
    /// shows: no hook runs and no value is set.
    virtual bool entersQuietly() const { return false; }
};

} // namespace kesta
