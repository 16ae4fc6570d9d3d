#include "platform/core/paths.h"
#include "platform/files/sheet_formats.h"

#include <QDir>

#include <cmath>

namespace kesta {
namespace {

constexpr const char* zipSignature = "PK\x03\x04";
constexpr const char* compoundFileSignature = "\xD0\xCF\x11\xE0";

SheetLines parseWorkbook(const QString& path, const QByteArray& contents)
{
    return contents.startsWith(zipSignature) ? parseXlsx(path, contents) : parseXls(path, contents);
}

} // namespace

SheetLines readSheet(const QString& path)
{
    const QByteArray contents = readFile(path);
    const bool isWorkbook = contents.startsWith(zipSignature) || contents.startsWith(compoundFileSignature) ||
                            QFileInfo(path).suffix().startsWith("xls", Qt::CaseInsensitive);
    return isWorkbook ? parseWorkbook(path, contents) : parseCsv(path, contents);
}

SheetLines readCsv(const QString& path)
{
    return parseCsv(path, readFile(path));
}

SheetLines readWorkbook(const QString& path)
{
    return parseWorkbook(path, readFile(path));
}

Error lineError(const QString& path, int line, const QString& cause)
{
    return Error(QString("%1 第 %2 行：%3").arg(QDir::toNativeSeparators(path), QString::number(line), cause));
}

void keepLine(SheetLines& lines, SheetLine line)
{
    while (!line.cells.isEmpty() && line.cells.last().is<QString>() && line.cells.last().isEmpty())
        line.cells.removeLast();
    if (!line.cells.isEmpty())
        lines.push_back(std::move(line));
}

Error damagedWorkbook(const QString& path)
{
    return fileError("無法讀取檔案", path, "不是活頁簿，或已損壞、已加密");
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
