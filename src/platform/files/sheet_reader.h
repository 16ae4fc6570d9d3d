#pragma once

// Files of lines and cells that other systems wrote. Text is UTF-8 when it is valid as that, else Big5. A file that
// cannot be read whole throws an Error that names it, and the line where there is one.

#include "platform/core/error.h"
#include "platform/core/value.h"

#include <QList>

#include <functional>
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
/// Takes each line as it is read, so that a reader holds no more than one at a time.
using TakeLine = std::function<void(SheetLine line)>;

/// What a file may hold before it is refused as too large or damaged: far more than an import of 100,000 members with
/// a column for everything, and far less than what would exhaust a desk's memory. A few kilobytes never unpack into
/// more than the ratio-free bytes, so they never cost more than a few dozen megabytes.
namespace sheetBounds {
inline constexpr qint64 mostFileBytes = qint64(128) << 20;
/// In one line: a workbook's last column. Blank cells before the line's last count.
inline constexpr int mostColumns = 16'384;
/// In all the lines together, blanks before each line's last included; as many again of the texts that a workbook's
/// cells share.
inline constexpr qint64 mostCells = 20'000'000;
/// Of a line of text, or of a quoted cell that runs over several: in bytes as read, and in characters.
inline constexpr qint64 mostLineBytes = qint64(16) << 20;
/// The parts of a workbook unpacked, together.
inline constexpr qint64 mostUnpackedBytes = qint64(1) << 30;
/// Beyond the first ratioFreeBytes, what is unpacked may be at most this many times the file.
inline constexpr int mostUnpackedRatio = 100;
inline constexpr qint64 ratioFreeBytes = qint64(16) << 20;
/// Of a text or a tag in a workbook's part, which is held whole while it is read. A cell holds at most 32,767
/// characters.
inline constexpr qint64 mostUnbrokenBytes = qint64(1) << 20;
} // namespace sheetBounds

// Those that give SheetLines hold every line at once, so they are for files known to be small; an import takes the
// lines one at a time.

/// A workbook if its contents or its name say so, else comma-separated text.
SheetLines readSheet(const QString& path);
SheetLines readCsv(const QString& path);
void readCsv(const QString& path, const TakeLine& take);
/// The first worksheet of an .xls or .xlsx file, whatever the file is called. A formula gives its last result.
SheetLines readWorkbook(const QString& path);
void readWorkbook(const QString& path, const TakeLine& take);
/// Columns of these widths in Big5 bytes, without their trailing blanks. A line may be shorter or longer.
SheetLines readFixedWidth(const QString& path, const std::vector<int>& widths);
void readFixedWidth(const QString& path, const std::vector<int>& widths, const TakeLine& take);

/// The file's bytes; one past sheetBounds::mostFileBytes is refused unread.
QByteArray readBoundedFile(const QString& path);
/// Refuses a file past sheetBounds::mostFileBytes.
void requireBoundedSize(const QString& path);
/// The wording of a fault in a line, also for those who check the cells.
Error lineError(const QString& path, int line, const QString& cause);

} // namespace kesta
