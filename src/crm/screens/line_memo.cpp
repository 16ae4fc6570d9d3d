/*
 * Builds a small dialog around one memo column, and a hook that passes it the current line's row
 * and copies the memo back into that line only while the opening screen is being edited.
 */
#include "crm/screens/line_memo.h"

namespace kesta {

// clang-format off
Dialog lineMemo(const QString& caption, const DateColumn& date, const MemoColumn& memo)
{
    return {
        .caption = caption,
        .form = Vertical{
            Form{Field{"處理日期", date}.readOnly()},
            Field{"", memo}.width(60).lines(12).chinese(),
        },
    };
}
// clang-format on

Hook editLineMemo(const Table& table, const MemoColumn& memo, const QString& dialogId)
{
    // The table and the memo column are held by reference and must outlive the hook; the dialog id
    // is copied.
    return [&table, &memo, dialogId](Screen& screen) {
        Row* line = screen.currentLine(screen.lines(table));
        if (!line)
            return;
        const auto edited = screen.open(dialogId, {.row = *line, .mode = screen.mode()});
        if (edited && screen.isEditing())
            (*line)[memo] = edited->row[memo];
    };
}

} // namespace kesta
