/*
 * Lays values out in cells of a given width, numbers filled on the left and the rest on the right.
 * The writer gathers such cells and encodes them at the end; writeDbf builds its records from the
 * same cells.
 */
#include "platform/files/fixed_width_writer.h"

#include "platform/core/paths.h"
#include "platform/core/text.h"

#include <algorithm>

namespace kesta {

QString fixedWidthCell(const Value& value, int width, int decimals)
{
    if (!value.is<Decimal>())
        return padRight(value.is<Date>() ? value.as<Date>().toDigits() : value.toString(), width);
    const QString number = value.as<Decimal>().toString(decimals);
    // A number is refused, not cut, because 12345 cut to 4 places would read as another amount.
    if (number.size() > width)
        throw Error(QString("數值 %1 超過欄位長度 %2").arg(number).arg(width));
    return padLeft(number, width);
}

void FixedWidthWriter::add(const Value& value, int width, int decimals)
{
    QString cell = fixedWidthCell(value, width, decimals);
    // One blank replaces one character, so the cell keeps its width and a line feed in a text
    // cannot break the line.
    std::ranges::replace_if(
        cell, [](QChar c) { return c < u' '; }, QChar(u' '));
    text_ += cell;
}

QByteArray FixedWidthWriter::bytes() const
{
    return toBig5(text_);
}

void FixedWidthWriter::save(const QString& path) const
{
    writeFile(path, bytes());
}

} // namespace kesta
