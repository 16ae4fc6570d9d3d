#pragma once

#include "framework/controls/field.h"
#include "platform/db/catalogue.h"
#include "platform/db/rows.h"

#include <QColor>

namespace kesta {

/// A grid. It can be edited while the screen can: Enter and Tab go from cell to cell, moving past the last line adds
/// one, and Ctrl+Insert, Ctrl+Delete and Ctrl+D insert, delete and copy a line.
class Lines {
public:
    struct Declaration {
        std::function<Rows&(Screen&)> rows;
        Fields fields;
        QString name;
        int height = 6;
        bool fixedRows = false;
        bool insertable = true;
        bool removable = true;
        bool copyable = true;
        bool keepsNumbers = false;
        Predicate editable;
        Elements buttons;
        Hook added, copied, removed, changed, moved, reached, activated;
        Check mayRemove;
        std::function<QColor(Screen&, const Row&)> shade;
    };

    /// The record's lines of that view, which is one of the screen's details.
    Lines(const View& view, Fields fields);
    /// Rows in memory, which the declaration makes and its hooks share.
    Lines(std::shared_ptr<Rows> rows, Fields fields);
    /// Rows that are only shown, read afresh whenever another record is.
    static Lines listing(std::function<Rows(Screen&)> read, Fields fields);
    /// The same over a view that is bound to the record.
    static Lines listing(const View& view, Fields fields);

    /// The control's name; that of the rows' table unless given.
    Lines& name(QString name);
    /// How many lines it wants to show.
    Lines& height(int lines);
    /// Cells can be edited, but no line added or removed.
    Lines& fixedRows();
    /// Lines can then be added only at the end.
    Lines& withoutInsert();
    /// Lines can then be added, but none removed.
    Lines& withoutRemove();
    Lines& withoutCopy();
    /// Never renumbers; a new line takes the number after its predecessor's.
    Lines& keepsNumbers(bool keeps = true);
    Lines& readOnly();
    /// In place of the screen's mode.
    Lines& editableIf(Predicate test);
    /// More buttons beside the grid's own three.
    Lines& buttons(Elements buttons);

    /// With a line that was just added or inserted, to give it its defaults.
    Lines& added(Hook hook);
    /// With the copy, to clear what must not be copied.
    Lines& copied(Hook hook);
    Lines& mayRemove(Check check);
    /// With the line that has just left the grid.
    Lines& removed(Hook hook);
    /// After a cell has changed or a line has come or gone, with the screen's record: the place for totals.
    Lines& changed(Hook hook);
    /// With the line that has become the current one.
    Lines& moved(Hook hook);
    /// With the current line, each time the cursor comes to one of its cells, but not as the grid takes the focus: the
    /// line that an empty grid adds for itself then is reached only when the cursor moves. What the hook fills in a new
    /// line leaves it as untouched as it was.
    Lines& reached(Hook hook);
    /// A double click or Enter on a line while the grid cannot be edited.
    Lines& activated(Hook hook);
    /// Gives each line the background that it returns, asked afresh whenever the line is painted; an invalid colour
    /// leaves the usual one.
    Lines& shaded(std::function<QColor(Screen&, const Row&)> colour);

    Built build(Screen& screen) const;

private:
    Declaration declared_;
    std::function<void(Screen&)> reload_;
};

} // namespace kesta
