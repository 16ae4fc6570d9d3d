#include "platform/core/paths.h"
#include "platform/files/sheet_formats.h"

#include <QDir>
#include <QFile>

#include <cmath>

namespace kesta {
namespace {

constexpr const char* zipSignature = "PK\x03\x04";
constexpr const char* compoundFileSignature = "\xD0\xCF\x11\xE0";

/// What the file begins with, without reading the rest.
QByteArray beginningOf(const QString& path)
{
    constexpr qint64 signatureBytes = 4;
    QFile file;
    try {
        openToRead(file, path);
    } catch (const Error&) {
        return {}; // the reader says why
    }
    return file.read(signatureBytes);
}

/// A workbook in parts is read as they unpack; one of an older kind is held whole.
void parseWorkbook(LineSink& sink)
{
    sink.nameColumnsByLetter();
    beginningOf(sink.path()).startsWith(zipSignature) ? parseXlsx(sink) : parseXls(readBoundedFile(sink.path()), sink);
}

SheetLines collected(const std::function<void(const TakeLine&)>& read)
{
    SheetLines lines;
    read([&](SheetLine line) { lines.push_back(std::move(line)); });
    return lines;
}

} // namespace

QByteArray readBoundedFile(const QString& path)
{
    requireBoundedSize(path);
    return readFile(path);
}

void requireBoundedSize(const QString& path)
{
    if (const qint64 size = QFileInfo(path).size(); size > sheetBounds::mostFileBytes)
        throw sheetTooLarge(
            path, QString("檔案有 %1，超過 %2 MB").arg(shownMegabytes(size)).arg(sheetBounds::mostFileBytes >> 20));
}

QString shownMegabytes(qint64 bytes)
{
    // Rounded up, so that what passes a bound never reads as within it.
    constexpr double megabyte = 1 << 20;
    return QString::number(std::ceil(double(bytes) * 10 / megabyte) / 10, 'f', 1) + " MB";
}

QString unpackedTooMuch(qint64 packed, qint64 unpacked)
{
    return QString("檔案 %1 解壓縮後已有 %2，超過檔案的 %3 倍")
        .arg(shownMegabytes(packed), shownMegabytes(unpacked))
        .arg(sheetBounds::mostUnpackedRatio);
}

SheetLines readSheet(const QString& path)
{
    const QByteArray beginning = beginningOf(path);
    const bool isWorkbook = beginning.startsWith(zipSignature) || beginning.startsWith(compoundFileSignature) ||
                            QFileInfo(path).suffix().startsWith("xls", Qt::CaseInsensitive);
    return collected([&](const TakeLine& take) {
        LineSink sink(path, take);
        isWorkbook ? parseWorkbook(sink) : parseCsv(sink);
    });
}

SheetLines readCsv(const QString& path)
{
    return collected([&](const TakeLine& take) { readCsv(path, take); });
}

void readCsv(const QString& path, const TakeLine& take)
{
    LineSink sink(path, take);
    parseCsv(sink);
}

SheetLines readWorkbook(const QString& path)
{
    return collected([&](const TakeLine& take) { readWorkbook(path, take); });
}

void readWorkbook(const QString& path, const TakeLine& take)
{
    LineSink sink(path, take);
    parseWorkbook(sink);
}

SheetLines readFixedWidth(const QString& path, const std::vector<int>& widths)
{
    return collected([&](const TakeLine& take) { readFixedWidth(path, widths, take); });
}

Error lineError(const QString& path, int line, const QString& cause)
{
    return Error(QString("%1 第 %2 行：%3").arg(QDir::toNativeSeparators(path), QString::number(line), cause));
}

void LineSink::makeRoom(const SheetLine& line, qsizetype cells) const
{
    if (cells > sheetBounds::mostColumns)
        throw lineError(path_, line.number, QString("超過 %1 欄，檔案已損壞").arg(sheetBounds::mostColumns));
    if (cells_ + cells > sheetBounds::mostCells) {
        // The cell of the file that passes the bound, past the blanks before it.
        const qsizetype column = cells - 1;
        const QString cell = byLetter_ ? QString("第 %1 列 %2 欄").arg(line.number).arg(columnLetters(column))
                                       : QString("第 %1 行第 %2 欄").arg(line.number).arg(column + 1);
        throw sheetTooLarge(path_, QString("到%1已超過 %2 萬個儲存格（每%3最後一格之前的空白也算）")
                                       .arg(cell)
                                       .arg(sheetBounds::mostCells / 10'000)
                                       .arg(byLetter_ ? "列" : "行"));
    }
}

void LineSink::add(SheetLine line)
{
    makeRoom(line, line.cells.size());
    cells_ += line.cells.size();
    while (!line.cells.isEmpty() && line.cells.last().is<QString>() && line.cells.last().isEmpty())
        line.cells.removeLast();
    if (!line.cells.isEmpty())
        take_(std::move(line));
}

void LineSink::count(qint64 cells)
{
    shared_ += cells;
    if (shared_ > sheetBounds::mostCells)
        throw sheetTooLarge(path_, QString("共用的文字超過 %1 萬個").arg(sheetBounds::mostCells / 10'000));
}

Error damagedWorkbook(const QString& path)
{
    return fileError("無法讀取檔案", path, "不是活頁簿，或已損壞、已加密");
}

QString columnLetters(qsizetype column)
{
    constexpr int letters = 26;
    QString name;
    for (++column; column > 0; column = (column - 1) / letters)
        name.prepend(QChar(char16_t(u'A' + (column - 1) % letters)));
    return name;
}

Error sheetTooLarge(const QString& path, const QString& cause)
{
    return fileError("無法讀取檔案", path, cause + "，檔案過大或已損壞");
}

Decimal sheetNumber(const QString& path, int line, double number)
{
    constexpr int shownDigits = 15;
    try {
        const bool whole = number == std::trunc(number);
        return Decimal::fromDouble(whole ? number : QByteArray::number(number, 'g', shownDigits).toDouble());
    } catch (const Error& failure) {
        throw lineError(path, line, failure.message());
    }
}

} // namespace kesta
