#pragma once

#include "framework/controls/element.h"
#include "framework/library/rights.h"

class QKeyEvent;
class QWidget;

namespace kesta {

/// A button. It first finishes the field being edited, and the screen is refreshed after its action.
/// "\<" in the caption marks the access key: "存檔\\<S".
class Button {
public:
    enum class Look {
        Plain,
        Primary, ///< a dialog's main action
        Bar,     ///< flat, the icon over the caption
        Sign,    ///< flat, the icon alone; the caption only gives the access key
    };

    Button(QString caption, Hook action);

    /// The control's name for site programs and tests; the caption unless given.
    Button& name(QString name);
    /// A Material icon. With an empty caption the button is the icon alone, and needs a tip.
    Button& icon(QString name);
    Button& tip(QString text);
    Button& look(Look look);
    Button& whileEditing();
    Button& whileViewing();
    Button& enabledIf(Predicate test);
    Button& visibleIf(Predicate test);
    /// Hidden from a user without that right.
    Button& needs(Right right);
    /// Acts although the field being edited holds something unacceptable, as Undo and Quit must.
    Button& unchecked();
    /// Tab passes it by; for a button whose work has a key of its own.
    Button& mouseOnly();
    Button& rightClicked(Hook hook);
    /// For an action that need not show another desk's changes of the rows that the names beside codes come from: the
    /// click keeps the names read since the clerk's last key, so that only the codes that the action changes and the
    /// tables that it writes have theirs read, and a code that the click leaves is on file where its name was found.
    Button& keepsNames();

    Built build(Screen& screen, QWidget* parent = nullptr) const;

private:
    bool isUsable(Screen& screen) const;
    bool isOffered(Screen& screen) const;
    void run(Screen& screen, const Hook& hook) const;

    QString caption_, name_, icon_, tip_;
    Hook action_, rightClicked_;
    Look look_ = Look::Plain;
    std::vector<Predicate> enabled_;
    Predicate visible_;
    std::optional<Right> right_;
    bool checked_ = true;
    bool tabStop_ = true;
    bool keepsNames_ = false;
};

/// Whether a press of this widget, by the mouse or by the key that presses a focused button, is one of a button that
/// keeps the names beside codes, which the press then does not forget.
bool keepsNames(const QWidget& widget, const QKeyEvent* key = nullptr);

} // namespace kesta
