// How the keyboard and the focus move through a screen. One field at a time is being edited: it is entered when the
// focus comes to it, and left, with its checks, before anything else happens.

#include "framework/screens/screen.h"

#include "framework/controls/button.h"
#include "framework/controls/grid.h"
#include "framework/controls/input.h"
#include "framework/controls/theme.h"

#include <QtWidgets>

namespace kesta {

namespace {

bool isEnter(const QKeyEvent& event)
{
    return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
}

bool isButton(const QWidget& widget)
{
    return qobject_cast<const QPushButton*>(&widget) || qobject_cast<const QToolButton*>(&widget);
}

bool isStop(const QWidget& widget, const QWidget& screen, bool byEnter)
{
    if (!screen.isAncestorOf(&widget) || !widget.isVisibleTo(&screen) || !widget.isEnabled() || widget.focusProxy())
        return false;
    if (!(widget.focusPolicy() & Qt::TabFocus))
        return false;
    return !byEnter || !(isButton(widget) || qobject_cast<const QTabBar*>(&widget));
}

/// Qt's own chain of focus follows the order of construction, so the layouts are asked instead.
void collectInReadingOrder(QWidget& widget, std::vector<QWidget*>& found);

void collectInReadingOrder(const QLayout& layout, std::vector<QWidget*>& found)
{
    for (int i = 0; i < layout.count(); ++i) {
        if (QWidget* child = layout.itemAt(i)->widget())
            collectInReadingOrder(*child, found);
        else if (const QLayout* inner = layout.itemAt(i)->layout())
            collectInReadingOrder(*inner, found);
    }
}

void collectInReadingOrder(QWidget& widget, std::vector<QWidget*>& found)
{
    found.push_back(&widget);
    if (auto* pages = qobject_cast<QTabWidget*>(&widget)) {
        found.push_back(pages->tabBar());
        collectInReadingOrder(*pages->currentWidget(), found);
    } else if (auto* area = qobject_cast<QScrollArea*>(&widget); area && area->widget()) {
        collectInReadingOrder(*area->widget(), found);
    } else if (widget.layout()) {
        collectInReadingOrder(*widget.layout(), found);
    } else if (widget.focusPolicy() == Qt::NoFocus) {
        for (QWidget* child : widget.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            collectInReadingOrder(*child, found);
    }
}

/// The innermost layout that places the widget itself.
QLayout* layoutPlacing(QLayout& layout, QWidget& widget)
{
    if (layout.indexOf(&widget) >= 0)
        return &layout;
    for (int i = 0; i < layout.count(); ++i) {
        if (QLayout* inner = layout.itemAt(i)->layout(); inner && (inner = layoutPlacing(*inner, widget)))
            return inner;
    }
    return nullptr;
}

/// Where an arrow key leads from a button: on a grid of tiles to the next one that way as they are laid out, in a row
/// or a column of buttons to the next button along it; nowhere at an edge, across a row, or past a box.
QWidget* buttonTowards(QWidget& button, Qt::Key key, const QWidget& screen)
{
    QWidget* parent = button.parentWidget();
    QLayout* layout = parent && parent->layout() ? layoutPlacing(*parent->layout(), button) : nullptr;
    const int across = key == Qt::Key_Right ? 1 : (key == Qt::Key_Left ? -1 : 0);
    const int down = key == Qt::Key_Down ? 1 : (key == Qt::Key_Up ? -1 : 0);
    // A place without a usable tile or button is passed over; anything else that takes the focus ends the way.
    const auto arrivesAt = [&](QLayoutItem* item, bool& ends) -> QWidget* {
        QWidget* widget = item ? item->widget() : nullptr;
        if (!widget || !isStop(*widget, screen, false))
            return nullptr;
        ends = true;
        return isButton(*widget) ? widget : nullptr;
    };
    bool ends = false;
    if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
        int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(grid->indexOf(&button), &row, &column, &rowSpan, &columnSpan);
        for (row += down, column += across;
             !ends && row >= 0 && row < grid->rowCount() && column >= 0 && column < grid->columnCount();
             row += down, column += across) {
            if (QWidget* next = arrivesAt(grid->itemAtPosition(row, column), ends))
                return next;
        }
    } else if (auto* line = qobject_cast<QBoxLayout*>(layout)) {
        const QBoxLayout::Direction direction = line->direction();
        int step = direction == QBoxLayout::LeftToRight || direction == QBoxLayout::RightToLeft ? across : down;
        if (direction == QBoxLayout::RightToLeft || direction == QBoxLayout::BottomToTop)
            step = -step;
        for (int index = line->indexOf(&button) + step; step != 0 && !ends && index >= 0 && index < line->count();
             index += step) {
            if (QWidget* next = arrivesAt(line->itemAt(index), ends))
                return next;
        }
    }
    return nullptr;
}

void turnToPageOf(QWidget* widget)
{
    for (QWidget* page = widget; page->parentWidget(); page = page->parentWidget()) {
        if (auto* pages = qobject_cast<QTabWidget*>(page->parentWidget()->parentWidget()))
            pages->setCurrentWidget(page);
    }
}

} // namespace

Control* Screen::controlOf(const QWidget* widget) const
{
    for (; widget && widget != this; widget = widget->parentWidget()) {
        for (const auto& control : controls_) {
            if (&control->widget() == widget)
                return control.get();
        }
    }
    return nullptr;
}

// The field being edited

bool Screen::finishEditing()
{
    Input* input = std::exchange(editing_, nullptr);
    if (!input || input->leave())
        return !closed_;
    editing_ = input;
    wantedFocus_ = &input->widget();
    return false;
}

void Screen::abandonEditing()
{
    if (Input* input = std::exchange(editing_, nullptr))
        input->abandon();
}

bool Screen::takeOver(Input& input)
{
    if (editing_ == &input)
        return true;
    if (!finishEditing())
        return false;
    editing_ = &input;
    input.begin();
    return true;
}

void Screen::followFocus()
{
    QWidget* widget = focusWidget();
    Control* control = controlOf(widget);
    if (control && control == editing_)
        return;
    if (!control && (!editing_ || widget == this))
        return;
    if (finishEditing() && control)
        control->focused();
}

void Screen::queueFollowFocus()
{
    // Not at once: a refusal shows a message, which must not happen in the middle of Qt's own change of focus. The
    // focus may move more than once before then, as a window comes up; it is followed to where it is by then, once.
    if (std::exchange(followingFocus_, true))
        return;
    QTimer::singleShot(0, this, [this] {
        followingFocus_ = false;
        if (actions_ == 0 && controlOf(focusWidget()) != editing_)
            act([this] { followFocus(); });
    });
}

void Screen::caretArrived(QWidget& widget, Qt::FocusReason reason)
{
    // Qt selects a box's text only when Tab brings the caret. A click places the caret, a drop-down or menu that
    // closes gives it back where it was, and so does the clerk's coming back from another program; every other
    // arrival, such as the focus that comes back to a screen after one of the program's own windows or that moved
    // while a message was open, selects all, so that what is typed replaces what stands there. A box that a pick has
    // added to gets the caret after what it put in.
    const bool returns = std::exchange(leftForWindow_, nullptr) == &widget && reason == Qt::ActiveWindowFocusReason;
    const bool atEnd = std::exchange(caretAtEnd_, nullptr) == &widget;
    Control* control = controlOf(&widget);
    auto* input = dynamic_cast<Input*>(control);
    if (!input || &control->widget() != &widget)
        return;
    if (atEnd)
        return input->caretToEnd();
    if (returns || reason == Qt::MouseFocusReason || reason == Qt::PopupFocusReason)
        return;
    if (auto* box = qobject_cast<QLineEdit*>(&widget); box && !box->isReadOnly())
        selectWhole(*box);
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(&widget); memo && !memo->isReadOnly())
        memo->moveCursor(QTextCursor::End);
}

void Screen::caretLeft(QWidget& widget, Qt::FocusReason reason)
{
    // Only a window of another program leaves none of ours active.
    leftForWindow_ = reason == Qt::ActiveWindowFocusReason && !QApplication::activeWindow() ? &widget : nullptr;
}

void Screen::caretBroughtBack()
{
    // A message answered gives the caret back to the box it stood in, whose content is then selected as after any
    // arrival that the program brings; the window system may give the focus back later, or not at all where the
    // message took none.
    QWidget* widget = focusWidget();
    auto* input = dynamic_cast<Input*>(controlOf(widget));
    if (!input || &input->widget() != widget || !input->isEditable() || caretAtEnd_ == widget)
        return;
    // What is selected is what the box holds by now: the action that showed the message may have changed it, as a
    // desk's scan box is emptied once its number is taken, and a text selected only to go costs its laying out.
    input->refresh();
    input->selectAll();
}

// Moving the focus

void Screen::focus(const QString& controlName, Caret caret)
{
    wantedCaret_ = caret;
    wantedFocus_ = named(controlName);
}

void Screen::focusFirstField()
{
    wantedFocus_ = this;
}

bool Screen::applyWantedFocus()
{
    bool asRefreshed = false;
    // Entering a field runs hooks, which may send the focus on; a circle of them must not hang the program.
    for (int steps = 0; wantedFocus_ && !closed_ && isVisible() && steps < 10; ++steps) {
        QWidget* wanted = std::exchange(wantedFocus_, nullptr);
        refresh();
        // A caret that stays in its box, as a desk's after a scan, enters nothing, or only a control whose entering
        // runs nothing; a page turned or another control left may change what is shown.
        const Control* control = wanted != this ? controlOf(wanted) : nullptr;
        asRefreshed = control && &control->widget() == wanted && wanted->hasFocus() && wanted->isVisible() &&
                      (control == editing_ || (!editing_ && control->entersQuietly()));
        if (wanted != this)
            turnToPageOf(wanted);
        if (wanted == this || !wanted->isEnabled() || wanted->focusPolicy() == Qt::NoFocus) {
            asRefreshed = false;
            moveFocus(wanted, true, true);
        } else {
            wanted->setFocus(Qt::TabFocusReason);
            if (auto* box = qobject_cast<QLineEdit*>(wanted))
                std::exchange(wantedCaret_, Caret::SelectsAll) == Caret::AtEnd ? box->end(false) : selectWhole(*box);
            followFocus();
        }
    }
    return asRefreshed && !wantedFocus_ && !closed_;
}

void Screen::moveFocus(QWidget* from, bool forward, bool byEnter)
{
    refreshStates();
    std::vector<QWidget*> order;
    collectInReadingOrder(*this, order);
    if (!forward)
        std::ranges::reverse(order);
    while (from && from != this && std::ranges::count(order, from) == 0)
        from = from->parentWidget();

    const auto stops = [&](QWidget* widget) { return isStop(*widget, *this, byEnter); };
    const auto here = std::ranges::find(order, from);
    const auto next = here == order.end() ? here : std::find_if(here + 1, order.end(), stops);
    QWidget* target = next != order.end() ? *next : nullptr;
    if (!target && byEnter && forward)
        target = usableButton(mainButton_);
    if (const auto first = std::ranges::find_if(order, stops); !target && first != order.end())
        target = *first;
    (target ? target : this)->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    followFocus();
}

bool Screen::focusNextPrevChild(bool)
{
    // Qt asks this when the widget with the focus is hidden or disabled, and a button asks it for an arrow key unless
    // the screen has answered that key first. The focus must not slip into another screen.
    setFocus();
    return true;
}

void Screen::turnPage(bool forward)
{
    auto* pages = findChild<QTabWidget*>();
    if (!pages || !finishEditing())
        return;
    int index = pages->currentIndex();
    do
        index = (index + (forward ? 1 : pages->count() - 1)) % pages->count();
    while (!pages->isTabVisible(index));
    pages->setCurrentIndex(index);
    moveFocus(pages->tabBar(), true, true);
}

// Buttons

void Screen::addAccessKey(QChar key, QAbstractButton& button)
{
    if (!key.isNull())
        accessKeys_.emplace(key, &button);
}

QAbstractButton* Screen::usableButton(const QString& name)
{
    auto* button = name.isEmpty() ? nullptr : named<QAbstractButton>(name);
    return button && button->isEnabled() && button->isVisibleTo(this) ? button : nullptr;
}

QAbstractButton* Screen::accessButton(const QKeyEvent& event) const
{
    if (event.modifiers() != Qt::AltModifier || event.key() > Qt::Key_Z)
        return nullptr;
    const auto [first, last] = accessKeys_.equal_range(QChar(event.key()));
    QAbstractButton* found = nullptr;
    for (auto entry = first; entry != last; ++entry) {
        if (entry->second->isVisibleTo(this) && (!found || entry->second->isEnabled()))
            found = entry->second;
    }
    return found;
}

bool Screen::keyKeepsNames(const QKeyEvent& event)
{
    QAbstractButton* button = accessButton(event);
    if (!button && event.modifiers() == Qt::NoModifier && event.key() == Qt::Key_F3)
        button = usableButton(saveButton_);
    return button && keepsNames(*button);
}

void Screen::press(const QString& buttonName)
{
    refreshStates();
    if (QAbstractButton* button = usableButton(buttonName))
        button->click();
}

// Keys

QWidget* Screen::focusKeyTarget(Qt::Key key)
{
    // The field that the key leads to may lie on a page that was never turned to.
    makeDeferred();
    if (const auto wanted = options_.focusKeys.find(key); wanted != options_.focusKeys.end())
        return findChild<QWidget*>(wanted->second);
    for (const auto& control : controls_) {
        const auto* input = dynamic_cast<const Input*>(control.get());
        const bool inForm = input && !input->isCell() && input->field()->column;
        const bool isCode = inForm && input->field()->reference.key;
        if ((key == Qt::Key_F5 && isCode) || (key == Qt::Key_F7 && inForm && !isCode) ||
            (key == Qt::Key_F6 && dynamic_cast<const Grid*>(control.get()) && control->widget().isVisible()))
            return &control->widget();
    }
    return nullptr;
}

bool Screen::handleKey(QWidget& target, const QKeyEvent& event)
{
    // A key that arrives while an action is still running (it shows progress, say) must not start another.
    if (actions_ > 0)
        return true;
    const bool isTyping =
        event.key() < Qt::Key_Escape && !(event.modifiers() & (Qt::AltModifier | Qt::ControlModifier));
    const bool inText = qobject_cast<QLineEdit*>(&target) || qobject_cast<QPlainTextEdit*>(&target);
    if (isTyping && inText && editing_ && controlOf(&target) == editing_ && editing_->field()->keys.empty())
        return false;

    bool handled = true;
    act([&] {
        if (QAbstractButton* button = accessButton(event))
            return button->click();
        if (event.key() != Qt::Key_F3 && event.key() != Qt::Key_F4 && event.key() != Qt::Key_Escape)
            followFocus();
        for (Control* control = controlOf(&target); control; control = controlOf(control->widget().parentWidget())) {
            if (control->handleKey(event))
                return;
        }
        handled = handleScreenKey(target, event);
    });
    // Following the focus may have opened a grid's cell, which a key typed right after the one that brought the focus
    // there reaches before the screen has caught up: the key is the cell's, not the grid's that it was sent to.
    QWidget* now = QApplication::focusWidget();
    if (handled || !now || now == &target || !isAncestorOf(now) || closed_)
        return handled;
    QKeyEvent again(event.type(), event.key(), event.modifiers(), event.text(), event.isAutoRepeat(), event.count());
    QApplication::sendEvent(now, &again);
    return true;
}

bool Screen::handleScreenKey(QWidget& target, const QKeyEvent& event)
{
    const auto key = Qt::Key(event.key());
    const bool isTab = key == Qt::Key_Tab || key == Qt::Key_Backtab;
    const bool isArrow = key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
    const bool inBox = qobject_cast<QLineEdit*>(&target) || qobject_cast<QCheckBox*>(&target);
    const bool backwards = key == Qt::Key_Backtab || key == Qt::Key_Up || key == Qt::Key_PageUp ||
                           (isTab && event.modifiers().testFlag(Qt::ShiftModifier));

    if (event.modifiers().testFlag(Qt::ControlModifier) &&
        (isTab || key == Qt::Key_PageUp || key == Qt::Key_PageDown)) {
        turnPage(!backwards);
    } else if (isEnter(event) && isButton(target)) {
        static_cast<QAbstractButton&>(target).click();
    } else if (isTab || (isEnter(event) && !qobject_cast<QPlainTextEdit*>(&target)) ||
               (inBox && (key == Qt::Key_Up || key == Qt::Key_Down))) {
        if (finishEditing() && !wantedFocus_)
            moveFocus(&target, !backwards, !isTab);
    } else if (isArrow && qobject_cast<QAbstractButton*>(&target) && !qobject_cast<QRadioButton*>(&target)) {
        // Qt would hand the focus on to the screen itself, where Enter opens nothing. Option buttons keep Qt's own
        // walk through their group.
        if (QWidget* next = !(event.modifiers() & ~Qt::KeypadModifier) ? buttonTowards(target, key, *this) : nullptr) {
            next->setFocus(Qt::TabFocusReason);
            followFocus();
        }
    } else if (event.modifiers() == Qt::AltModifier && key >= Qt::Key_A && key <= Qt::Key_Z) {
        // A letter that no button of the screen answers types nothing either.
    } else if (event.modifiers() != Qt::NoModifier) {
        return false;
    } else if (key == Qt::Key_F3 || key == Qt::Key_F4 || key == Qt::Key_Escape) {
        press(key == Qt::Key_F3 ? saveButton_ : (key == Qt::Key_F4 ? "abortbtn" : escapeButton_));
    } else if (key >= Qt::Key_F5 && key <= Qt::Key_F12) {
        if (QWidget* wanted = focusKeyTarget(key); wanted && wanted->focusPolicy() != Qt::NoFocus && finishEditing())
            wantedFocus_ = wanted;
    } else {
        return false;
    }
    return true;
}

} // namespace kesta
