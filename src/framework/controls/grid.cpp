/*
 * Edits the rows of a table view by covering the current cell with an input that is filled, placed
 * and focused as the cursor moves. Arrow keys and clicks go through goTo(), which finishes the
 * edit in hand, adds a line when asked for one past the end, moves the current row and hands over
 * to openCell(). There a column that takes no typing gives way to the nearest that does. The
 * inputs find their row through currentLine(), so an edit must be finished before the current row
 * changes, or it would be written to the wrong line.
 */
#include "framework/controls/grid.h"

#include "framework/controls/input.h"
#include "framework/controls/picks.h"
#include "framework/screens/screen.h"

#include <QtWidgets>

namespace kesta {

namespace {

QString gridName(Screen& screen, const Lines::Declaration& declared)
{
    const Table* table = declared.rows(screen).shape()->table();
    return !declared.name.isEmpty() ? declared.name : (table ? table->name() : "xbrowse1");
}

} // namespace

// The base class is built first and so reads declared before it is moved from; after that
// declared_ is the one to use.
Grid::Grid(Screen& screen, Lines::Declaration declared)
    : RowTable(screen, declared.fields, gridName(screen, declared), declared.height), declared_(std::move(declared))
{
    if (declared_.shade)
        shadeRows([this](const Row& line) { return declared_.shade(screen_, line); });
    // An empty slot for a field that has a column means that its input is still to be made, which
    // canEdit() relies on. Computed fields keep theirs empty.
    inputs_.assign(fields_.size(), nullptr);
    // The cells' inputs are made when the clerk first enters the grid, or when anything seeks a control by name.
    makeInputs_ = screen.defer([this] {
        for (std::size_t column = 0; column < fields_.size(); ++column) {
            Field field = fields_[column];
            if (!field->column)
                continue;
            // The field's own hook is captured before this wrapper takes its place. It runs first,
            // so the grid's changed hook in linesChanged() sees the line as the field's hook left
            // it.
            field.changed([this, own = field->changed](Screen&, Row& line) {
                run(own, &line);
                linesChanged();
            });
            Input& input = addInput(
                screen_, field, [this] { return currentLine(); }, true);
            // Stands in for the screen's editing state in Input::isEditable(), so that a grid with
            // its own rule for editing opens its cells by that rule.
            input.gate = [this] { return isEditable(); };
            // cellsMoved() places the input by visualRect(), which counts from the viewport, so
            // the viewport has to be its parent.
            input.widget().setParent(view().viewport());
            input.widget().hide();
            inputs_[column] = &input;
        }
    });
    screen.onRecordChange([this] { rewind(); });
}

void Grid::rewind(ColumnRef column)
{
    closeCell();
    edited_ = false;
    const auto found = std::ranges::find(fields_, column.get(), [](const Field& field) { return field->column.get(); });
    // A computed field's column is null, and a search for no column would match it; hence the test
    // of column itself. With -1, openCell() starts from the line's first stop.
    column_ = column && found != fields_.end() ? int(found - fields_.begin()) : -1;
    syncRowCount();
    setCurrentRow(0);
}

Row* Grid::currentLine() const
{
    const int line = tried_ >= 0 ? tried_ : currentRow();
    return line < 0 ? nullptr : &rows()[line];
}

bool Grid::isEditable() const
{
    return declared_.editable ? declared_.editable(screen_, screen_.record()) : screen_.isEditing();
}

void Grid::run(const Hook& hook, Row* row)
{
    if (hook && row)
        hook(screen_, *row);
}

// The declared hook gets the screen's record rather than a line. edited_ is what lets giveUpCell()
// hold back an Escape that would lose the lines.
void Grid::linesChanged()
{
    edited_ = true;
    run(declared_.changed, &screen_.record());
    screen_.linesEdited();
}

void Grid::refresh()
{
    RowTable::refresh();
    // A cell in the middle of an edit outlives a refresh. Otherwise it is closed once it takes no
    // typing or the focus is elsewhere.
    if (open_ && (!open_->isEditable() || screen_.focusWidget() != &open_->widget()) && !screen_.isBeingEdited(*open_))
        closeCell();
    cellsMoved();
}

// The open cell

bool Grid::canEdit(int column) const
{
    // The first question about a cell with a column makes the inputs, if nothing has made them
    // before.
    if (fields_[column]->column && !inputs_[column])
        makeInputs_();
    return inputs_[column] && !view().isColumnHidden(column) && inputs_[column]->isEditable();
}

bool Grid::isButtonCell(int column) const
{
    return column >= 0 && column < int(fields_.size()) && fields_[column]->clicked && !view().isColumnHidden(column);
}

int Grid::typingLine(int from, int direction) const
{
    const QScopedValueRollback trying(tried_);
    for (tried_ = from; tried_ >= 0 && tried_ < rowCount(); tried_ += direction) {
        if (nextStop(-1, 1) >= 0)
            return tried_;
    }
    return -1;
}

// The starting column is not asked itself: -1 going right begins at column 0, and the number of
// fields going left begins at the last column. The line number is passed over here, though
// openCell() can still open it when it is asked for outright and can be edited.
int Grid::nextStop(int column, int direction) const
{
    for (column += direction; column >= 0 && column < int(inputs_.size()); column += direction) {
        if (canEdit(column) && fields_[column]->column.get() != lineNumberColumn(rows()))
            return column;
    }
    return -1;
}

void Grid::closeCell()
{
    escaped_ = false;
    // open_ is emptied before the focus moves, so that whatever the focus change sets off finds no
    // open cell to close again.
    Input* input = std::exchange(open_, nullptr);
    if (!input)
        return;
    // Qt passes the focus on to another widget when the one that has it is hidden, so the view
    // takes it first.
    if (screen_.focusWidget() == &input->widget())
        view().setFocus();
    input->widget().hide();
}

bool Grid::giveUpCell()
{
    // What was typed in the cell goes; where lines were typed before, the first Escape in a cell that holds what it
    // held stays too, so that they are not lost, and only the next Escape quits.
    const bool changed = open_->giveUp();
    // closeCell() resets escaped_, so this starts afresh with the next cell. With lines edited and
    // this cell unchanged, the first Escape gives true and the second false.
    const bool first = !std::exchange(escaped_, true);
    return changed || (edited_ && first);
}

void Grid::standOnButton(int column)
{
    closeCell();
    column_ = column;
    const QModelIndex cell = view().model()->index(currentRow(), column);
    // NoUpdate moves the view's current index and leaves the selection alone. handleKey() reads
    // that index to tell which button Enter or Space presses.
    view().selectionModel()->setCurrentIndex(cell, QItemSelectionModel::NoUpdate);
    view().scrollTo(cell);
    view().setFocus();
}

void Grid::pressButton(int column)
{
    if (currentLine() && screen_.finishEditing())
        run(fields_[column]->clicked, currentLine());
}

void Grid::openCell(int column)
{
    if (isButtonCell(column) && currentLine())
        return standOnButton(column);
    if (column < 0 || !canEdit(column)) {
        // The right is searched before the left: asked for column 3 in a line that takes typing
        // only in 1 and 5, this opens 5.
        const int following = nextStop(column, 1);
        column = following >= 0 ? following : nextStop(column, -1);
    }
    closeCell();
    if (column < 0)
        return view().setFocus();
    column_ = column;
    open_ = inputs_[column];
    // The hook may fill in the line, so it runs before the input is refreshed from it.
    reach();
    // A cell that fits beside the columns before it shows them too, so that a new line starts at its number.
    const QHeaderView& heads = *view().horizontalHeader();
    // A cell at 120 that is 80 wide ends at 200, so a viewport 400 wide goes back to its left
    // edge.
    if (heads.sectionPosition(column) + heads.sectionSize(column) <= view().viewport()->width())
        view().horizontalScrollBar()->setValue(0);
    view().scrollTo(view().model()->index(currentRow(), column));
    // Shown first, as a cell's input is brought up to date only while it is shown.
    open_->widget().show();
    open_->refresh();
    open_->refreshState();
    cellsMoved();
    open_->widget().setFocus(Qt::TabFocusReason);
    open_->focused();
}

void Grid::cellsMoved()
{
    if (!open_)
        return;
    const QRect cell = view().visualRect(view().model()->index(currentRow(), column_));
    const bool tick = fields_[column_]->kind == Field::Kind::Tick;
    // In a cell 100 by 20 at the origin the centre is (49, 9), which puts the tick box at (42, 0).
    // Other inputs reach one pixel beyond the cell on each side and so cover its lines.
    open_->widget().setGeometry(tick ? QRect(cell.center() - QPoint(7, 9), QSize(19, 19))
                                     : cell.adjusted(-1, -1, 1, 1));
}

bool Grid::goTo(int row, int column)
{
    if (!screen_.finishEditing())
        return false;
    // An empty grid passes the last test, as isUntouched(-1) is false, and so can get its first
    // line. A last line that nobody has typed in keeps another from being added below it.
    const bool adding = row >= rowCount() && isEditable() && !declared_.fixedRows && !isUntouched(rowCount() - 1);
    const int before = currentRow();
    if (adding)
        appendLine();
    setCurrentRow(row);
    if (currentRow() != before)
        run(declared_.moved, currentLine());
    openCell(column);
    return true;
}

void Grid::focused()
{
    const QScopedValueRollback entering(entering_, true);
    if (!isEditable())
        return;
    // The focus comes to the line that was current, or, where that takes no typing, as a field map's fixed first line,
    // to the nearest that does, so that the first key typed has a cell to go to.
    int line = std::max(currentRow(), 0);
    if (const int below = typingLine(line, 1); below >= 0)
        line = below;
    else if (const int above = typingLine(line, -1); above >= 0)
        line = above;
    // With no lines at all both searches fail, and the row asked for lies past the end, so goTo()
    // adds the first line unless the rows are fixed. The remembered column counts only if the line
    // stays the same.
    goTo(line, line == currentRow() ? column_ : -1);
}

void Grid::reach()
{
    if (entering_ || !declared_.reached)
        return;
    // Asked before the hook runs, since what the hook fills in would make the line look typed in.
    // The snapshot is then renewed to include it.
    const bool untouched = isUntouched(currentRow());
    run(declared_.reached, currentLine());
    if (untouched)
        untouched_ = *currentLine();
}

// Adding and removing lines

void Grid::renumber()
{
    declared_.keepsNumbers ? fillLineNumbers(rows()) : renumberLines(rows());
}

void Grid::prepareLine(int index)
{
    Row& line = rows()[index];
    // Initial values are set in field order, each given the line as filled so far, so one may
    // build on an earlier field. The added hook then sees them all.
    for (const Field& field : fields_) {
        if (field->column && field->initial)
            line.set(*field->column, field->initial(screen_, line));
    }
    run(declared_.added, &line);
    syncRowCount();
}

void Grid::appendLine()
{
    rows().add();
    fillLineNumbers(rows());
    prepareLine(rowCount() - 1);
    // Taken after the number, the initial values and the hook, so a new line that holds just its
    // number and a default quantity of 1 still counts as untouched.
    untouched_ = rows()[rowCount() - 1];
}

bool Grid::isUntouched(int index) const
{
    if (index < 0 || index != rowCount() - 1 || !rows()[index].isNew())
        return false;
    const Row& line = rows()[index];
    const auto unchanged = [&](const ColumnRef& column) { return line.value(*column) == untouched_.value(*column); };
    // The shapes are compared first because untouched_ starts as an empty Row, without the line's
    // columns to compare.
    return isBlankLine(line) || (untouched_.shape() == line.shape() && std::ranges::all_of(line.columns(), unchanged));
}

void Grid::insertLine()
{
    // There is no line to insert after; in an empty grid goTo(0) adds the first one.
    if (!currentLine()) {
        goTo(0, -1);
        return;
    }
    const int index = currentRow() + 1;
    rows().insert(index);
    renumber();
    prepareLine(index);
    goTo(index, -1);
}

void Grid::removeLine()
{
    if (!currentLine() || (declared_.mayRemove && screen_.refuses(declared_.mayRemove(screen_, *currentLine()))))
        return;
    // What is wrong in the cell being edited goes with its line.
    if (open_ && screen_.isBeingEdited(*open_))
        screen_.abandonEditing();
    if (!screen_.finishEditing())
        return;
    const int index = currentRow();
    // Copied before the removal, as the removed hook is still given the line.
    Row gone = *currentLine();
    rows().removeAt(index);
    if (screen_.settings()[setting::renumberAfterDelete])
        renumber();
    syncRowCount();
    setCurrentRow(index - 1);
    run(declared_.removed, &gone);
    linesChanged();
    run(declared_.moved, currentLine());
    openCell(-1);
}

void Grid::copyLine()
{
    if (!currentLine())
        return;
    Row& copy = rows().add(currentLine()->asNew());
    const Column* number = lineNumberColumn(rows());
    for (const ColumnRef& column : copy.columns()) {
        // Emptied so that the copy does not share its number or pkno with the line it came from;
        // renumber() follows.
        if (column->type() == ColumnType::Memo || column->name() == "pkno" || column.get() == number)
            copy.set(*column, column->emptyValue());
    }
    renumber();
    run(declared_.copied, &copy);
    linesChanged();
    syncRowCount();
    goTo(rowCount() - 1, -1);
}

// Keys and mouse

void Grid::step(int direction, bool byEnter)
{
    if (!screen_.finishEditing())
        return;
    if (const int next = nextStop(column_, direction); next >= 0)
        return openCell(next);
    // Lines that take no typing are passed by, as a field map's first.
    int row = currentRow() + direction;
    if (row >= 0 && row < rowCount()) {
        const int typing = typingLine(row, direction);
        // Where no line that way takes typing, row lands just outside the grid: rowCount() going
        // down, -1 going up.
        row = typing >= 0 ? typing : (direction > 0 ? rowCount() : -1);
    }
    // With three lines, a step down from row 2 gives 3. If row 2 was typed in, goTo() adds a line;
    // if it is untouched, the focus leaves the grid.
    const bool atEnd = row >= rowCount() && (declared_.fixedRows || isUntouched(currentRow()));
    if (row >= 0 && !atEnd) {
        goTo(row, direction > 0 ? -1 : nextStop(int(fields_.size()), -1));
        return;
    }
    closeCell();
    column_ = -1;
    screen_.moveFocus(&view(), direction > 0, byEnter);
}

bool Grid::moveByArrow(const QKeyEvent& event)
{
    // A viewport 240 high with rows of 24 gives 9, one less than fits, so a line of the old page
    // stays in sight. A very low view still moves by 1.
    const int page = std::max(view().viewport()->height() / view().verticalHeader()->defaultSectionSize() - 1, 1);
    const auto* box = open_ ? qobject_cast<QLineEdit*>(&open_->widget()) : nullptr;
    const auto caretAt = [box](int place) {
        // An input that is no line edit lets the arrow change cells at once. A line edit does so
        // when all its text is selected, which holds for an empty one too, or when the caret is at
        // the end the arrow points to.
        return !box || box->selectedText() == box->text() || box->cursorPosition() == place;
    };
    switch (event.key()) {
    case Qt::Key_Up:
        goTo(currentRow() - 1, column_);
        return true;
    case Qt::Key_Down:
        goTo(currentRow() + 1, currentRow() + 1 < rowCount() ? column_ : -1);
        return true;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        // Capped at the last line, so that paging down does not add one as Down does.
        goTo(std::min(currentRow() + (event.key() == Qt::Key_PageUp ? -page : page), rowCount() - 1), column_);
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const bool right = event.key() == Qt::Key_Right;
        if (!caretAt(right && box ? int(box->text().size()) : 0))
            return false;
        int next = column_;
        do
            next += right ? 1 : -1;
        while (next >= 0 && next < int(fields_.size()) && !canEdit(next) && !isButtonCell(next));
        if (next >= 0 && next < int(fields_.size()))
            goTo(currentRow(), next);
        return true;
    }
    default:
        return false;
    }
}

bool Grid::handleKey(const QKeyEvent& event)
{
    const int key = event.key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    const bool plain = !(event.modifiers() & ~Qt::KeypadModifier);
    // Where no cell is open, the cursor is the view's own; the arrows put it on a button cell.
    if (const int at = open_ ? -1 : view().currentIndex().column();
        plain && (enter || key == Qt::Key_Space) && isButtonCell(at)) {
        pressButton(at);
        return true;
    }
    if (!isEditable()) {
        if (enter && declared_.activated)
            run(declared_.activated, currentLine());
        return enter && declared_.activated;
    }
    if (event.modifiers() == Qt::ControlModifier) {
        static const std::map<int, QString> tools{
            {Qt::Key_Insert, "_insert"}, {Qt::Key_Delete, "_delete"}, {Qt::Key_D, "_copy"}};
        // The tool is found by name: in a grid named "lines", Ctrl+D presses "lines_copy".
        if (tools.contains(key))
            screen_.press(view().objectName() + tools.at(key));
        return tools.contains(key);
    }
    if (key == Qt::Key_Escape && event.modifiers() == Qt::NoModifier && open_)
        return giveUpCell();
    if (!open_ && !isButtonCell(column_)) {
        // The line stood on has nothing to type into, as a field map's first: Up and Down open a cell of the next.
        const bool vertical =
            key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown;
        return plain && vertical && moveByArrow(event);
    }
    if (enter || key == Qt::Key_Tab || key == Qt::Key_Backtab) {
        step(key == Qt::Key_Backtab || event.modifiers().testFlag(Qt::ShiftModifier) ? -1 : 1, enter);
        return true;
    }
    return plain && moveByArrow(event);
}

bool Grid::pressed(int row, int column)
{
    if (row >= 0 && fields_[column]->clicked) {
        screen_.act([&] {
            // The cursor keeps its column, and the button's hook does not run if the old cell
            // refuses to be left.
            if (goTo(row, column_))
                run(fields_[column]->clicked, currentLine());
        });
        return true;
    }
    if (!isEditable())
        return false;
    screen_.act([&] {
        // A click below the lines has a negative row and asks for the row past the end. If
        // openCell() went to a neighbouring column, its tick box must not be clicked; in the cell
        // that was hit, one click both opens and ticks.
        if (!goTo(row < 0 ? rowCount() : row, row < 0 ? -1 : column) || !open_ || column_ != column)
            return;
        if (auto* tick = qobject_cast<QCheckBox*>(&open_->widget()))
            tick->click();
    });
    return true;
}

void Grid::doubleClicked(int row, int column)
{
    if (!isEditable())
        return screen_.act([this] { run(declared_.activated, currentLine()); });
    // A cell that cannot be typed into may still take a phrase.
    const Field& field = fields_[column];
    if (field->pick != Field::Pick::Phrase || row != currentRow() || canEdit(column))
        return;
    screen_.act([&] {
        // An empty result leaves the line as it was.
        if (const auto text = pickValue(screen_, field, currentLine()->value(*field->column)))
            currentLine()->set(*field->column, *text);
    });
}

void Grid::currentRowChanged()
{
    screen_.act([this] { run(declared_.moved, currentLine()); });
}

} // namespace kesta
