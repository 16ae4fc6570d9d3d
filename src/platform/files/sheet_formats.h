#pragma once

// What the readers of the several formats share.

#include "platform/files/sheet_reader.h"

namespace kesta {

/// Hands on the lines that are not blank, and refuses the file once its cells pass the bounds.
class LineSink {
public:
    LineSink(const QString& path, const TakeLine& take) : path_(path), take_(take) {}

    const QString& path() const { return path_; }
    /// Throws unless the line may grow to that many cells.
    void makeRoom(const SheetLine& line, qsizetype cells) const;
    /// Passes the line on without the blank cells at its end, unless nothing is left.
    void add(SheetLine line);
    /// Counts what a file holds apart from its lines, such as the texts that a workbook's cells share.
    void count(qint64 cells);

private:
    const QString& path_;
    const TakeLine& take_;
    qint64 cells_ = 0;
};

void parseCsv(QByteArray contents, LineSink& sink);
void parseXls(const QByteArray& contents, LineSink& sink);
void parseXlsx(const QByteArray& contents, LineSink& sink);

Error damagedWorkbook(const QString& path);
Error sheetTooLarge(const QString& path, const QString& cause);
/// A spreadsheet shows 15 significant digits; what a double holds beyond them is noise from its formulas.
Decimal sheetNumber(const QString& path, int line, double number);

} // namespace kesta
