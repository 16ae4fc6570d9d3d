#pragma once

// What the readers of the several formats share.

#include "platform/files/sheet_reader.h"

namespace kesta {

SheetLines parseCsv(const QString& path, const QByteArray& contents);
SheetLines parseXls(const QString& path, const QByteArray& contents);
SheetLines parseXlsx(const QString& path, const QByteArray& contents);

/// Adds the line without the blank cells at its end, unless nothing is left.
void keepLine(SheetLines& lines, SheetLine line);
Error damagedWorkbook(const QString& path);
/// A spreadsheet shows 15 significant digits; what a double holds beyond them is noise from its formulas.
Decimal sheetNumber(const QString& path, int line, double number);

} // namespace kesta
