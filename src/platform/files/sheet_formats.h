#pragma once

// What the readers of the several formats share.

#include "platform/files/sheet_reader.h"

namespace kesta {

/// Hands on the lines that are not blank, and refuses the file once its cells pass the bounds.
class LineSink {
public:
    LineSink(const QString& path, const TakeLine& take) : path_(path), take_(take) {}

    const QString& path() const { return path_; }
    /// A refusal then names a column by its letters, as a spreadsheet program shows it, not by its number.
    void nameColumnsByLetter() { byLetter_ = true; }
    /// Throws unless the line may grow to that many cells. The refusal names the first cell past the bounds.
    void makeRoom(const SheetLine& line, qsizetype cells) const;
    /// Passes the line on without the blank cells at its end, unless nothing is left.
    void add(SheetLine line);
    /// Counts what a file holds apart from its lines, such as the texts that a workbook's cells share, against a bound
    /// of its own.
    void count(qint64 cells);

private:
    const QString& path_;
    const TakeLine& take_;
    qint64 cells_ = 0;
    qint64 shared_ = 0;
    bool byLetter_ = false;
};

void parseCsv(LineSink& sink);
void parseXls(const QByteArray& contents, LineSink& sink);
void parseXlsx(LineSink& sink);

Error damagedWorkbook(const QString& path);
Error sheetTooLarge(const QString& path, const QString& cause);
/// "128.1 MB", rounded up.
QString shownMegabytes(qint64 bytes);
/// A refusal's cause for a file that unpacks to more than the bounds allow of its size.
QString unpackedTooMuch(qint64 packed, qint64 unpacked);
/// "XFD" for the last column, counted from 0.
QString columnLetters(qsizetype column);
/// A spreadsheet shows 15 significant digits; what a double holds beyond them is noise from its formulas.
Decimal sheetNumber(const QString& path, int line, double number);

} // namespace kesta
