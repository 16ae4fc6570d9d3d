#include "platform/files/scratch_file.h"
#include "platform/files/sheet_formats.h"

#include <QScopeGuard>
#include <freexl.h>

namespace kesta {
namespace {

Value valueOf(const QString& path, int line, const FreeXL_CellValue& cell)
{
    constexpr int isoDateLength = 10;
    switch (cell.type) {
    case FREEXL_CELL_INT:
        return cell.value.int_value;
    case FREEXL_CELL_DOUBLE:
        return sheetNumber(path, line, cell.value.double_value);
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
        if (const auto date = Date::fromIso(QString::fromUtf8(cell.value.text_value).left(isoDateLength)))
            return *date;
        throw lineError(path, line, "日期不正確");
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_TIME:
        return cell.value.text_value;
    default:
        return {};
    }
}

} // namespace

void parseXls(const QByteArray& contents, LineSink& sink)
{
    const QString& path = sink.path();
    const ScratchFile copy("book.xls");
    copy.write(contents);
    const void* book = nullptr;
    const auto closeBook = qScopeGuard([&] { freexl_close(book); });
    const auto require = [&](int result) {
        if (result != FREEXL_OK)
            throw damagedWorkbook(path);
    };

    unsigned protection = 0;
    unsigned rows = 0;
    unsigned short columns = 0;
    require(freexl_open(copy.nativePath(), &book));
    require(freexl_get_info(book, FREEXL_BIFF_PASSWORD, &protection));
    if (protection == FREEXL_BIFF_OBFUSCATED)
        throw damagedWorkbook(path);
    require(freexl_select_active_worksheet(book, 0));
    require(freexl_worksheet_dimensions(book, &rows, &columns));

    for (unsigned row = 0; row < rows; ++row) {
        SheetLine line{int(row + 1)};
        sink.makeRoom(line, columns);
        for (unsigned short column = 0; column < columns; ++column) {
            FreeXL_CellValue cell;
            require(freexl_get_cell_value(book, row, column, &cell));
            line.cells.append(valueOf(path, line.number, cell));
        }
        sink.add(std::move(line));
    }
}

} // namespace kesta
