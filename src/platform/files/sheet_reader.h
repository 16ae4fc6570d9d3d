#pragma once

// Files of lines and cells that other systems wrote. Text is UTF-8 when it is valid as that, else Big5. A file that
// cannot be read whole throws an Error that names it, and the line where there is one.

#include "platform/core/error.h"
#include "platform/core/value.h"

#include <QList>

#include <vector>

namespace kesta {

struct SheetLine {
    int number = 0; ///< As an editor or a spreadsheet program shows it.
    /// Texts; from a workbook also numbers, dates and flags. The last one is never blank.
    QList<Value> cells;

    /// Blank beyond the end of the line.
    Value cell(int index) const { return cells.value(index); }
};

/// Blank lines are left out. A heading is a line like any other.
using SheetLines = std::vector<SheetLine>;

/// A workbook if its contents or its name say so, else comma-separated text.
SheetLines readSheet(const QString& path);
SheetLines readCsv(const QString& path);
/// The first worksheet of an .xls or .xlsx file, whatever the file is called. A formula gives its last result.
SheetLines readWorkbook(const QString& path);
/// Columns of these widths in Big5 bytes, without their trailing blanks. A line may be shorter or longer.
SheetLines readFixedWidth(const QString& path, const std::vector<int>& widths);

/// The wording of a fault in a line, also for those who check the cells.
Error lineError(const QString& path, int line, const QString& cause);

} // namespace kesta
