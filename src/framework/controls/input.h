#pragma once

#include "framework/controls/control.h"
#include "framework/controls/field.h"

namespace kesta {

/// The widget of one field, bound to a row: it shows the value, takes the new one, and runs the field's checks and
/// hooks.
class Input : public Control {
public:
    using RowSource = std::function<Row*()>;

    Input(Screen& screen, Field field, RowSource row, bool cell);

    const Field& field() const { return field_; }
    /// It edits the current cell of a grid.
    bool isCell() const { return cell_; }
    bool isEditable() const;

    void refresh() override;
    void refreshState() override;
    bool handleKey(const QKeyEvent& event) override;
    void focused() override;
    bool entersQuietly() const override { return !field_->entered && !field_->todayIfEmpty; }

    /// Puts the caret after the whole text, nothing selected.
    virtual void caretToEnd() {}
    /// Selects the whole text, so that what is typed replaces it; a remark's caret goes to its end.
    virtual void selectAll() {}

    // The screen calls these on the one input that is being edited.
    void begin();
    bool leave();
    void abandon() { typing_ = false; }
    /// Puts back what the field held when it was entered, with all of it selected; false if it holds that still.
    bool giveUp();

    /// Overrides the screen's mode: a grid over rows in memory may be editable by a rule of its own.
    std::function<bool()> gate;

protected:
    virtual void display(const Value& value) = 0;
    virtual Outcome<Value> read() const = 0;
    virtual void setEditable(bool editable) = 0;

    /// Gives the widget its name, tip and mouse handling.
    void equip(QWidget& widget, QWidget& clickable);
    /// The user has typed; the value is final only on leaving.
    void typed();
    /// The user has chosen a value with one click or key.
    void chose(const Value& value);
    void pick();
    Value value() const;

    Screen& screen_;
    Field field_;

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void run(const Hook& hook);
    Verdict checkCode() const;
    Verdict check();
    void reportChange();
    /// Puts back each value of the row that differs from when the box was entered, if it is the row entered.
    void putBackRow();

    RowSource row_;
    bool cell_;
    /// What the box held when last reported, which its changed hook is run against.
    Value entered_;
    /// What the box held when it was entered; a tick or option reports its change at once, and giving up still goes
    /// back to this.
    Value arrived_;
    /// A cell's whole line when it was entered: giving up puts back what the cell's hooks changed beside it too, such
    /// as the marks that one excludes. Kept for the line it was taken of alone.
    Row arrivedRow_;
    const Row* arrivedAt_ = nullptr;
    /// The widget holds text of the user's, which a refresh must not tidy away; `typedValue_` is what the row has of
    /// it.
    bool typing_ = false;
    Value typedValue_;
    std::optional<bool> editable_;
    bool highlighted_ = false;
};

/// Makes the input that suits the field, and hands it to the screen.
Input& addInput(Screen& screen, const Field& field, Input::RowSource row, bool cell = false);

} // namespace kesta
