#pragma once

#include "platform/core/value.h"

#include <span>

namespace kesta {

class Rows;

/// Comma-separated text: texts in double quotes, numbers plain, dates as 2026-12-26, lines ended by CR LF.
class CsvWriter {
public:
    /// Without its mark, a spreadsheet program on a Traditional Chinese desktop would take UTF-8 for Big5.
    enum class Encoding { Utf8WithMark, Big5 };
    /// For a spreadsheet, a text that would be taken for a formula gets an apostrophe in front, and one that would be
    /// taken for a figure or a date, such as the code 007, is written ="007", which keeps it a text.
    enum class Reader { Spreadsheet, OtherProgram };

    explicit CsvWriter(Encoding encoding = Encoding::Utf8WithMark, Reader reader = Reader::Spreadsheet);

    /// A line of names, in quotes only where they need them.
    void addHeading(const QStringList& names);
    /// The names of the rows' columns.
    void addHeading(const Rows& rows);
    void addLine(std::span<const Value> values);
    /// A number has at least the decimals of its column.
    void addRows(const Rows& rows);

    // A line cell by cell.
    void add(const Value& value);
    void add(Decimal number, int decimals);
    void endLine();

    QByteArray bytes() const;
    void save(const QString& path) const;

private:
    void addCell(const QString& cell);
    QString quoted(QString text) const;

    Encoding encoding_;
    Reader reader_;
    QString text_;
    bool lineBegun_ = false;
};

/// The rows under a line of their column names, for a spreadsheet.
void writeCsv(const QString& path, const Rows& rows);

} // namespace kesta
