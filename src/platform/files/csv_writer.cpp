/*
 * Gathers comma-separated text in one string and turns it into bytes on request. The adding
 * methods end in addCell, which sets the commas, while endLine closes a line and readies the next.
 * Texts pass through quoted on the way, where whatever a spreadsheet would misread is guarded.
 */
#include "platform/files/csv_writer.h"

#include "platform/core/paths.h"
#include "platform/core/text.h"
#include "platform/db/rows.h"

namespace kesta {
namespace {

bool looksLikeFormula(QStringView text)
{
    text = text.trimmed();
    if (text.startsWith(u'='))
        return true;
    // A signed number is no formula: -12.5 parses and passes, -A1 does not parse and is caught. A
    // lone - is plain text.
    return text.size() > 1 && QStringView(u"+-@").contains(text.front()) && !Decimal::parse(text);
}

/// A spreadsheet program would take it for a figure or a date, and a code such as 007 would lose its zeros.
bool looksLikeFigure(QStringView text)
{
    text = text.trimmed();
    return !text.isEmpty() && text.front().isDigit() &&
           std::ranges::all_of(text, [](QChar c) { return c.isDigit() || QStringView(u" .,:/-+eE%").contains(c); });
}

// A heading like a formula counts although it holds no comma, because the apostrophe is put in by
// quoted.
bool needsQuotes(const QString& text)
{
    return looksLikeFormula(text) ||
           std::ranges::any_of(text, [](QChar c) { return QStringView(u",\"\r\n").contains(c); });
}

} // namespace

CsvWriter::CsvWriter(Encoding encoding, Reader reader) : encoding_(encoding), reader_(reader) {}

void CsvWriter::addHeading(const QStringList& names)
{
    for (const QString& name : names)
        addCell(needsQuotes(name) ? quoted(name) : name);
    endLine();
}

void CsvWriter::addHeading(const Rows& rows)
{
    QStringList names;
    for (const ColumnRef& column : rows.columns())
        names += column->name();
    addHeading(names);
}

void CsvWriter::addLine(std::span<const Value> values)
{
    for (const Value& value : values)
        add(value);
    endLine();
}

void CsvWriter::addRows(const Rows& rows)
{
    const Columns& columns = rows.columns();
    for (const Row& row : rows) {
        for (int index = 0; index < std::ssize(columns); ++index) {
            const Value& value = row.value(index);
            const int decimals = columns[index]->decimals();
            // Rounding must not lose digits. With 2 decimals, 1.5 is written 1.50, but 1.234 would
            // become 1.23, so it is written whole by the other branch.
            if (value.is<Decimal>() && value.as<Decimal>().rounded(decimals) == value.as<Decimal>())
                add(value.as<Decimal>(), decimals);
            else
                add(value);
        }
        endLine();
    }
}

void CsvWriter::add(const Value& value)
{
    addCell(value.is<QString>() ? quoted(trimRight(value.as<QString>())) : value.toString());
}

void CsvWriter::add(Decimal number, int decimals)
{
    addCell(number.toString(decimals));
}

void CsvWriter::endLine()
{
    text_ += u"\r\n";
    lineBegun_ = false;
}

QByteArray CsvWriter::bytes() const
{
    return encoding_ == Encoding::Big5 ? toBig5(text_) : utf8Mark.toByteArray() + text_.toUtf8();
}

void CsvWriter::save(const QString& path) const
{
    writeFile(path, bytes());
}

void CsvWriter::addCell(const QString& cell)
{
    // The flag, not the text, tells the first cell, so a line that begins with an empty cell still
    // gets its comma.
    if (std::exchange(lineBegun_, true))
        text_ += u',';
    text_ += cell;
}

QString CsvWriter::quoted(QString text) const
{
    // The guard goes in before the quotes are doubled: 007 becomes ="007", and then "=""007""" in
    // the file.
    if (reader_ == Reader::Spreadsheet && looksLikeFormula(text))
        text.prepend(u'\'');
    else if (reader_ == Reader::Spreadsheet && looksLikeFigure(text))
        text = "=\"" + text + u'"';
    return u'"' + text.replace(u'"', QStringLiteral("\"\"")) + u'"';
}

void writeCsv(const QString& path, const Rows& rows)
{
    CsvWriter csv;
    csv.addHeading(rows);
    csv.addRows(rows);
    csv.save(path);
}

} // namespace kesta
