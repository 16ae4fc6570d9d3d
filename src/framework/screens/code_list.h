#pragma once

#include "framework/controls/field.h"
#include "framework/screens/screen.h"

namespace kesta {

/// A whole code table, edited in one grid and saved in one transaction. Hooks reach the rows as `screen.lines(table)`.
struct CodeList {
    QString caption;
    const View& view;
    /// A row in which this is empty is dropped at the save. Without one, `saving` decides.
    ColumnRef key;
    /// The rows with an empty key are dropped only after `saving`, which sees them as the user left them, as `check`
    /// does: a number that it gives such a row is used up.
    bool dropsEmptyRowsLast = false;
    Fields columns;
    /// Shown under the grid.
    Element below;
    /// Inserting, copying and deleting a row leave the other rows' numbers as they were typed.
    bool keepsLineNumbers = false;
    bool adjustable = true;
    /// Gives the bar a print button.
    Hook print;
    /// In place of that button's usual caption.
    QString printCaption;
    /// With a row that was just added.
    Hook added;
    /// Before the save, once the empty rows are dropped unless they are dropped last; a refusal keeps the edits.
    Check check;
    /// Inside the save's transaction, before the rows are written.
    std::function<void(Screen&, Transaction&, Rows&)> saving;
    WindowOptions window;
};

std::unique_ptr<Screen> makeScreen(const Opening& opening, CodeList declared);

} // namespace kesta
