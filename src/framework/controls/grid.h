#pragma once

#include "framework/controls/lines.h"
#include "framework/controls/row_table.h"

namespace kesta {

class Input;

/// The control behind Lines. While it has the focus and can be edited, the current cell is covered by the same kind
/// of input as a form's field, so that checks, picks, hooks and the input method behave alike in both.
class Grid : public RowTable {
public:
    Grid(Screen& screen, Lines::Declaration declared);

    Rows& rows() const { return declared_.rows(screen_); }
    int rowCount() const override { return rows().size(); }
    Row* currentLine() const;
    bool isEditable() const;
    const Fields& fields() const { return declared_.fields; }

    /// Leaves the cell being edited and opens that one, or the line's nearest that can be edited; one row past the end
    /// adds a line. False if the old cell refuses to be left.
    bool goTo(int row, int column);
    /// Stands on the first line; the focus will enter at that column, if one is given.
    void rewind(ColumnRef column = {});
    void insertLine();
    void removeLine();
    void copyLine();

    void refresh() override;
    bool handleKey(const QKeyEvent& event) override;
    void focused() override;

private:
    Row* rowAt(int index) override { return &rows()[index]; }
    bool pressed(int row, int column) override;
    void doubleClicked(int row, int column) override;
    void currentRowChanged() override;
    void cellsMoved() override;

    bool canEdit(int column) const;
    /// The nearest line from that one, that way, with a cell that takes typing; -1 if there is none.
    int typingLine(int from, int direction) const;
    /// A column of buttons, which the arrows stand on and Space or Enter presses.
    bool isButtonCell(int column) const;
    void standOnButton(int column);
    void pressButton(int column);
    /// The next column in that direction that Enter and Tab stop at, or -1.
    int nextStop(int column, int direction) const;
    void openCell(int column);
    void closeCell();
    /// Escape in the open cell: false once there is nothing left to give up and Escape quits as anywhere else.
    bool giveUpCell();
    void step(int direction, bool byEnter);
    bool moveByArrow(const QKeyEvent& event);
    void renumber();
    void appendLine();
    void prepareLine(int index);
    bool isUntouched(int index) const;
    void linesChanged();
    void run(const Hook& hook, Row* row);
    void reach();

    Lines::Declaration declared_;
    /// One for each column once they are made; null for a computed one.
    std::vector<Input*> inputs_;
    std::function<void()> makeInputs_;
    Input* open_ = nullptr;
    /// Escape was pressed in the open cell, which stays.
    bool escaped_ = false;
    /// The lines were changed since the record came, which an Escape that quits would lose.
    bool edited_ = false;
    int column_ = -1;
    /// The last added line as it was before the user typed.
    Row untouched_;
    /// The grid is taking the focus, which is no move of the cursor.
    bool entering_ = false;
    /// The line that the cells are asked about, in place of the current one, while one that may be gone to is tried.
    mutable int tried_ = -1;
};

} // namespace kesta
