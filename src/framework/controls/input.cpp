/*
 * Ties a widget to one field of a row: it shows the row's value, decides whether it may be edited
 * and writes back what is typed, chosen or picked. The row is asked for through row_ whenever it
 * is needed, as a grid's cell input serves whichever line is current. typed() stores what can be
 * read as the clerk types, while leave() checks it and then reports the change. begin() has to
 * come before these, since giveUp() and reportChange() compare with the values it notes.
 */
#include "framework/controls/input.h"

#include "framework/controls/picks.h"
#include "framework/controls/theme.h"
#include "framework/screens/screen.h"
#include "platform/devices/desktop.h"

#include <QtWidgets>

namespace kesta {

Input::Input(Screen& screen, Field field, RowSource row, bool cell)
    : screen_(screen), field_(std::move(field)), row_(std::move(row)), cell_(cell)
{
}

void Input::equip(QWidget& widget, QWidget& clickable)
{
    // The suffix keeps a cell's input apart from a form's box for the same field.
    widget.setObjectName(cell_ ? field_.controlName() + "_cell" : field_.controlName());
    if (!field_->tip.isEmpty())
        widget.setToolTip(field_->tip);
    else if (!field_->reference.picker.isEmpty())
        widget.setToolTip(screen_.site().text("按滑鼠二下可瀏覽資料", "Browsable data under the mouse two"));
    clickable.installEventFilter(this);
}

Value Input::value() const
{
    Row* row = row_();
    if (!row)
        return field_.model() ? field_.model()->emptyValue() : Value();
    return field_->compute ? field_->compute(screen_, *row) : row->value(*field_->column);
}

bool Input::isEditable() const
{
    // The gate replaces the screen's state where there is one. A record's own key can be typed
    // only while the record is new, and the enabled hook comes last, when a row is certain.
    Row* row = row_();
    if (!row || !field_->column || !(gate ? gate() : screen_.isEditing()) || (field_->ownKey && !screen_.isNew()))
        return false;
    return !field_->enabled || field_->enabled(screen_, *row);
}

void Input::refresh()
{
    // A grid's cell is covered by its input only while it is open, and opening it brings the input up to date.
    if (cell_ && widget().isHidden())
        return;
    const Value now = value();
    // While the row still holds what typing put there, the text is left alone, so the caret and
    // half-typed input survive. A different value means that something else set it, and it is
    // shown.
    if (typing_ && now == typedValue_)
        return;
    typing_ = false;
    display(now);
    if (Row* row = row_(); row && field_->highlighted && field_->highlighted(screen_, *row) != highlighted_) {
        highlighted_ = !highlighted_;
        setTextColour(widget(), highlighted_ ? colour::warning : colour::text);
    }
}

void Input::refreshState()
{
    if (cell_ && widget().isHidden())
        return;
    const bool editable = isEditable();
    if (std::exchange(editable_, editable) == editable)
        return;
    if (!editable && screen_.focusWidget() == &widget() && !cell_)
        screen_.setFocus();
    // A cell takes no focus from Tab, because the grid's step() decides where Tab goes.
    widget().setFocusPolicy(!editable ? Qt::NoFocus : (cell_ || field_->mouseOnly ? Qt::ClickFocus : Qt::StrongFocus));
    if (!cell_)
        paintOwnGround(widget());
    setEditable(editable);
}

void Input::run(const Hook& hook)
{
    if (Row* row = row_(); hook && row)
        hook(screen_, *row);
}

void Input::begin()
{
    // Both start alike, but reportChange() moves entered_ on with each report, while arrived_
    // stays for giveUp() to go back to.
    entered_ = arrived_ = value();
    // Only a grid's cell is given up, and a form's boxes keep no copy of their record.
    arrivedAt_ = cell_ ? row_() : nullptr;
    arrivedRow_ = arrivedAt_ ? *arrivedAt_ : Row();
}

void Input::putBackRow()
{
    Row* row = row_();
    // The copy belongs to one line; if the input now stands on another, nothing is written.
    if (row != arrivedAt_)
        return;
    for (const ColumnRef& column : arrivedRow_.columns()) {
        if (row->has(*column) && row->value(*column) != arrivedRow_.value(*column))
            row->set(*column, arrivedRow_.value(*column));
    }
}

bool Input::giveUp()
{
    // Typing counts as a change even if the text could not be read and the row never got it.
    const bool changed = typing_ || value() != arrived_;
    if (changed && isEditable() && screen_.isBeingEdited(*this)) {
        typing_ = false;
        row_()->set(*field_->column, arrived_);
        putBackRow();
        // A choice was reported as it was made, and what followed from it follows its going back too: beyond the row,
        // as its counts; the row itself is then put back whole once more, whatever the hook did to it on the way.
        reportChange();
        putBackRow();
        refresh();
    }
    selectAll();
    return changed;
}

void Input::focused()
{
    if (!isEditable() || !screen_.takeOver(*this))
        return;
    // entered_ is not updated, so a date filled in here is reported as a change on leaving.
    if (field_->todayIfEmpty && entered_.isEmpty())
        row_()->set(*field_->column, screen_.today());
    if (field_->chinese && screen_.settings()[setting::switchKeyboardLayout])
        screen_.site().desktop().switchKeyboard(KeyboardLayout::Chinese);
    run(field_->entered);
    if (value() != entered_) {
        refresh();
        selectAll();
    }
}

void Input::typed()
{
    typing_ = true;
    // If read() refuses the text, the row keeps this value and the two still match, so refresh()
    // leaves the text in place and check() reads it again.
    typedValue_ = value();
    const auto store = [this] {
        if (!isEditable() || !screen_.takeOver(*this))
            return;
        if (const auto now = read(); !now.refused())
            row_()->set(*field_->column, typedValue_ = *now);
        run(field_->typed);
    };
    // Most keystrokes need no more than this; a whole refresh would look every shown name up again.
    if (screen_.isBeingEdited(*this) && !field_->typed) {
        store();
        screen_.refreshStates();
    } else {
        screen_.act(store);
    }
}

void Input::chose(const Value& chosen)
{
    screen_.act([&] {
        if (!isEditable() || !screen_.takeOver(*this))
            return;
        // Ends the typing, so that the next refresh shows the choice in place of the typed text.
        typing_ = false;
        row_()->set(*field_->column, chosen);
        reportChange();
    });
}

void Input::pick()
{
    if (!isEditable() || !screen_.takeOver(*this))
        return;
    if (field_->picked)
        return run(field_->picked);
    // A phrase is added to what the clerk typed, who goes on typing after it, however the focus comes back.
    const bool appends = field_->pick == Field::Pick::Phrase && field_->reference.picker.isEmpty();
    if (appends)
        screen_.keepCaretAtEnd(widget());
    // The picked value is only stored here; leave() checks and reports it.
    if (const auto picked = pickValue(screen_, field_, value()); picked && row_()) {
        typing_ = false;
        row_()->set(*field_->column, *picked);
    }
    if (appends && widget().hasFocus()) {
        refresh();
        caretToEnd();
    }
}

Verdict Input::checkCode() const
{
    const Reference& reference = field_->reference;
    const Value code = value();
    if (!reference.key || code.isEmpty())
        return {};
    Site& site = screen_.site();
    // A code whose name is on show beside it was found on file just now, since the clerk's last key or click.
    const bool onFile = (!field_->ownKey && screen_.knowsOnFile(*reference.key, code)) ||
                        site.db().exists(from(*reference.key->table()).where(*reference.key == code));
    // The test turns round for an own key: "A01" is refused there if it is on file, and elsewhere
    // if it is not, unless anyCode lets it through.
    if (field_->ownKey ? !onFile : onFile || (field_->anyCode && field_->anyCode(screen_, *row_())))
        return {};
    if (site.settings()[setting::touchMode] == "!")
        row_()->set(*field_->column, field_->column->emptyValue());
    return Refusal{field_->ownKey ? site.text("W此編號已存在檔內", "WThis number already exists within the file")
                                  : site.text("W此資料不在檔內", "WNumbers are not file")};
}

Verdict Input::check()
{
    // The text is read once more only if the row still holds what typing stored; a value set since
    // then wins over the text.
    if (typing_ && value() == typedValue_) {
        const auto now = read();
        if (now.refused())
            return now.refusal();
        row_()->set(*field_->column, *now);
    }
    typing_ = false;
    if (const Verdict verdict = checkCode(); verdict.refused())
        return verdict;
    return field_->check ? field_->check(screen_, *row_()) : Verdict();
}

void Input::reportChange()
{
    // entered_ is replaced before the hook runs, so a second call with the same value reports
    // nothing.
    if (const Value now = value(); std::exchange(entered_, now) != now)
        run(field_->changed);
}

bool Input::leave()
{
    if (!isEditable()) {
        abandon();
        return true;
    }
    // The checks come before any hook, so changed and left do not run for a refused value.
    if (screen_.refuses(check())) {
        selectAll();
        return false;
    }
    if (field_->chinese && screen_.settings()[setting::switchKeyboardLayout])
        screen_.site().desktop().switchKeyboard(KeyboardLayout::English);
    reportChange();
    run(field_->left);
    return true;
}

bool Input::handleKey(const QKeyEvent& event)
{
    if (!isEditable() || (event.modifiers() & ~Qt::KeypadModifier))
        return false;
    // The field's own keys come first and can therefore take F2 over.
    for (const auto& [key, hook] : field_->keys) {
        if (event.key() == key) {
            run(hook);
            return true;
        }
    }
    if (event.key() == Qt::Key_F2) {
        pick();
        return true;
    }
    // An empty field lets Enter through, so the clerk can pass it by.
    if (field_->staysOnEnter && !value().isEmpty() && (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter)) {
        screen_.finishEditing();
        return true;
    }
    return false;
}

bool Input::eventFilter(QObject*, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick && (field_->picked || hasPick(field_))) {
        screen_.act([this] { pick(); });
        return true;
    }
    if (event->type() != QEvent::ContextMenu)
        return false;
    if (!field_->rightClicked)
        screen_.showEditMenu(widget(), static_cast<QContextMenuEvent*>(event)->globalPos());
    else if (isEditable())
        screen_.act([this] {
            if (screen_.takeOver(*this))
                run(field_->rightClicked);
        });
    // Taken even where the field cannot be edited, so that the widget's built-in menu does not
    // open.
    return true;
}

} // namespace kesta
