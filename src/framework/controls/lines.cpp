/*
 * Gathers what a grid holds, allows and calls back into one declaration, then makes widgets of it.
 * The constructors and setters only fill in declared_; the grid and its buttons come into being in
 * build(), which passes the declaration to a Grid that the screen adopts. The declaration holds no
 * rows itself but a function that finds them: the screen's own detail lines, or a shared block in
 * memory. A listing adds reload_, which refills that block at build and at each record change.
 */
#include "framework/controls/lines.h"

#include "framework/controls/button.h"
#include "framework/controls/grid.h"
#include "framework/controls/layout.h"
#include "framework/screens/screen.h"

namespace kesta {

// The view is captured by reference, so it must outlive every grid declared over it.
Lines::Lines(const View& view, Fields fields)
    : declared_{.rows = [&view](Screen& screen) -> Rows& { return screen.lines(view.table()); },
                .fields = std::move(fields)}
{
}

Lines::Lines(std::shared_ptr<Rows> rows, Fields fields)
    : declared_{.rows = [rows](Screen&) -> Rows& { return *rows; }, .fields = std::move(fields)}
{
}

Lines Lines::listing(std::function<Rows(Screen&)> read, Fields fields)
{
    const auto rows = std::make_shared<Rows>();
    Lines lines(rows, std::move(fields));
    // Assigns through the pointer: the Rows object that the grid was given stays the same and only
    // its contents change.
    lines.reload_ = [rows, read](Screen& screen) { *rows = read(screen); };
    return lines.readOnly();
}

Lines Lines::listing(const View& view, Fields fields)
{
    const auto read = [&view](Screen& screen) {
        const Query query = view.queryFor(screen.record());
        // A new record runs no query; the empty rows still carry the query's shape, and so its
        // columns.
        return screen.record().isNew() ? Rows(query.shape()) : screen.db().rows(query);
    };
    return listing(read, std::move(fields)).name(view.table().name());
}

// clang-format off
Lines& Lines::name(QString name)         { declared_.name = std::move(name); return *this; }
Lines& Lines::height(int lines)          { declared_.height = lines; return *this; }
Lines& Lines::fixedRows()                { declared_.fixedRows = true; return *this; }
Lines& Lines::withoutInsert()            { declared_.insertable = false; return *this; }
Lines& Lines::withoutRemove()            { declared_.removable = false; return *this; }
Lines& Lines::withoutCopy()              { declared_.copyable = false; return *this; }
Lines& Lines::keepsNumbers(bool keeps)   { declared_.keepsNumbers = keeps; return *this; }
// Sets the same predicate as editableIf(), so whichever of the two is called last decides.
Lines& Lines::readOnly()                 { return fixedRows().editableIf(false); }
Lines& Lines::editableIf(Predicate test) { declared_.editable = std::move(test); return *this; }
Lines& Lines::buttons(Elements buttons)  { declared_.buttons = std::move(buttons); return *this; }
Lines& Lines::added(Hook hook)           { declared_.added = std::move(hook); return *this; }
Lines& Lines::copied(Hook hook)          { declared_.copied = std::move(hook); return *this; }
Lines& Lines::mayRemove(Check check)     { declared_.mayRemove = std::move(check); return *this; }
Lines& Lines::removed(Hook hook)         { declared_.removed = std::move(hook); return *this; }
Lines& Lines::changed(Hook hook)         { declared_.changed = std::move(hook); return *this; }
Lines& Lines::moved(Hook hook)           { declared_.moved = std::move(hook); return *this; }
Lines& Lines::reached(Hook hook)         { declared_.reached = std::move(hook); return *this; }
Lines& Lines::activated(Hook hook)       { declared_.activated = std::move(hook); return *this; }
Lines& Lines::shaded(std::function<QColor(Screen&, const Row&)> colour) { declared_.shade = std::move(colour); return *this; }
// clang-format on

Built Lines::build(Screen& screen) const
{
    // The first read comes before the Grid is made, so that it starts with rows. The callback
    // keeps its own copy of the function and doesn't depend on this Lines living on.
    if (reload_) {
        reload_(screen);
        screen.onRecordChange([&screen, reload = reload_] { reload(screen); });
    }
    Grid& grid = screen.adopt(std::make_unique<Grid>(screen, declared_));

    Elements tools;
    const auto addTool = [&](const char* name, const char* icon, const char* chinese, const char* english,
                             void (Grid::*action)()) {
        Button tool{"", [&grid, action](Screen&) { (grid.*action)(); }};
        // The name is built on the grid's own: beside a grid named "items" the insert button is
        // "items_insert".
        tool.name(grid.widget().objectName() + name).icon(icon).tip(screen.site().text(chinese, english)).mouseOnly();
        if (action == &Grid::removeLine)
            tool.unchecked();
        tools.push_back(tool.enabledIf([&grid](Screen&) { return grid.isEditable(); }));
    };
    // Fixed rows drop all three tools, whatever the other flags say; a listing therefore has only
    // the buttons declared for it.
    if (!declared_.fixedRows) {
        if (declared_.insertable)
            addTool("_insert", "playlist_add", "插入一行", "Insert a row", &Grid::insertLine);
        if (declared_.removable)
            addTool("_delete", "delete_outline", "刪除一行", "Delete a row", &Grid::removeLine);
        if (declared_.copyable)
            addTool("_copy", "content_copy", "覆製一行", "Copy a row", &Grid::copyLine);
    }
    tools.insert(tools.end(), declared_.buttons.begin(), declared_.buttons.end());
    // Without tools the bare grid is the body, with no wrapper around it.
    if (tools.empty())
        return {.body = &grid.widget()};
    return {.body = sideBySide({&grid.widget(), Vertical(tools).build(screen).body})};
}

} // namespace kesta
