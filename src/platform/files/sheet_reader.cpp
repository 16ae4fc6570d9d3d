#include "platform/core/paths.h"
#include "platform/files/sheet_formats.h"

#include <QDir>

#include <cmath>

namespace kesta {
namespace {

constexpr const char* zipSignature = "PK\x03\x04";
constexpr const char* compoundFileSignature = "\xD0\xCF\x11\xE0";

void parseWorkbook(const QByteArray& contents, LineSink& sink)
{
    contents.startsWith(zipSignature) ? parseXlsx(contents, sink) : parseXls(contents, sink);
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
    if (QFileInfo(path).size() > sheetBounds::mostFileBytes)
        throw sheetTooLarge(path, QString("超過 %1 MB").arg(sheetBounds::mostFileBytes >> 20));
}

SheetLines readSheet(const QString& path)
{
    QByteArray contents = readBoundedFile(path);
    const bool isWorkbook = contents.startsWith(zipSignature) || contents.startsWith(compoundFileSignature) ||
                            QFileInfo(path).suffix().startsWith("xls", Qt::CaseInsensitive);
    return collected([&](const TakeLine& take) {
        LineSink sink(path, take);
        isWorkbook ? parseWorkbook(contents, sink) : parseCsv(std::move(contents), sink);
    });
}

SheetLines readCsv(const QString& path)
{
    return collected([&](const TakeLine& take) { readCsv(path, take); });
}

void readCsv(const QString& path, const TakeLine& take)
{
    LineSink sink(path, take);
    parseCsv(readBoundedFile(path), sink);
}

SheetLines readWorkbook(const QString& path)
{
    return collected([&](const TakeLine& take) { readWorkbook(path, take); });
}

void readWorkbook(const QString& path, const TakeLine& take)
{
    LineSink sink(path, take);
    parseWorkbook(readBoundedFile(path), sink);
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
    if (cells_ + cells > sheetBounds::mostCells)
        throw sheetTooLarge(path_, QString("超過 %1 萬個儲存格").arg(sheetBounds::mostCells / 10'000));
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
    cells_ += cells;
    makeRoom({}, 0);
}

Error damagedWorkbook(const QString& path)
{
    return fileError("無法讀取檔案", path, "不是活頁簿，或已損壞、已加密");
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
