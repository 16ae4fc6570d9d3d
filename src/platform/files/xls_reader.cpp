#include "platform/files/file_libraries.h"
#include "platform/files/scratch_file.h"
#include "platform/files/sheet_formats.h"

#include <QScopeGuard>
#include <QtEndian>

#include <optional>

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

// A workbook is a stream of a compound file: a file of sectors, each stream a chain of them, and the small streams
// chains of smaller sectors within one stream.

/// From here on the numbers end a chain, or mark sectors that hold no stream.
constexpr quint32 firstSpecialSector = 0xFFFFFFFA;

template <class Number>
Number numberAt(QByteArrayView bytes, qsizetype at)
{
    return at + qsizetype(sizeof(Number)) <= bytes.size() ? qFromLittleEndian<Number>(bytes.data() + at) : Number();
}

struct Sectors {
    QByteArrayView in;
    qsizetype bytes;
    qsizetype first; ///< where sector 0 begins
    const std::vector<quint32>& next;

    /// At most `size` bytes of the chain that begins at the sector; nothing if it leaves its bytes or loops.
    std::optional<QByteArray> chain(quint32 sector, qint64 size) const
    {
        QByteArray read;
        for (size_t steps = 0; sector < firstSpecialSector && read.size() < size; ++steps) {
            const qsizetype at = first + qsizetype(sector) * bytes;
            if (at + bytes > in.size() || sector >= next.size() || steps > next.size())
                return std::nullopt;
            read += in.sliced(at, bytes);
            sector = next[sector];
        }
        return read.first(qsizetype(std::min<qint64>(size, read.size())));
    }
};

/// The bytes of the compound file's stream of that name; nothing where it has none or cannot be walked.
std::optional<QByteArray> compoundStream(QByteArrayView file, QStringView wanted)
{
    constexpr qsizetype headerBytes = 512, headerFatSectors = 109, entryBytes = 128, smallBytes = 64;
    const int shift = numberAt<quint16>(file, 0x1E);
    if (file.size() < headerBytes || !file.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1") ||
        (shift != 9 && shift != 12))
        return std::nullopt;
    const qsizetype sectorBytes = qsizetype(1) << shift;
    const auto sectorAt = [&](quint32 sector) { return (qsizetype(sector) + 1) * sectorBytes; };

    // The table of next sectors is kept in sectors that the header lists, then a chain of sectors of such lists. It
    // is read only as far as the file has sectors, however far a damaged file says it goes.
    const qsizetype fileSectors = file.size() / sectorBytes;
    const qsizetype entriesInSector = sectorBytes / 4;
    std::vector<quint32> fatSectors;
    for (qsizetype entry = 0; entry < headerFatSectors; ++entry)
        fatSectors.push_back(numberAt<quint32>(file, 0x4C + 4 * entry));
    for (quint32 sector = numberAt<quint32>(file, 0x44), steps = 0;
         sector < firstSpecialSector && qsizetype(fatSectors.size()) * entriesInSector < fileSectors; ++steps) {
        const qsizetype at = sectorAt(sector);
        if (at + sectorBytes > file.size() || steps > fileSectors)
            return std::nullopt;
        for (qsizetype entry = 0; entry < entriesInSector - 1; ++entry)
            fatSectors.push_back(numberAt<quint32>(file, at + 4 * entry));
        sector = numberAt<quint32>(file, at + sectorBytes - 4);
    }
    std::vector<quint32> fat;
    for (const quint32 sector : fatSectors) {
        if (qsizetype(fat.size()) >= fileSectors)
            break;
        if (sector >= firstSpecialSector || sectorAt(sector) + sectorBytes > file.size())
            continue;
        for (qsizetype entry = 0; entry < entriesInSector; ++entry)
            fat.push_back(numberAt<quint32>(file, sectorAt(sector) + 4 * entry));
    }
    const Sectors sectors{file, sectorBytes, sectorBytes, fat};

    const auto directory = sectors.chain(numberAt<quint32>(file, 0x30), file.size());
    if (!directory || directory->size() < entryBytes)
        return std::nullopt;
    for (qsizetype at = 0; at + entryBytes <= directory->size(); at += entryBytes) {
        const QByteArrayView entry = QByteArrayView(*directory).sliced(at, entryBytes);
        const qsizetype nameBytes = std::clamp<qsizetype>(numberAt<quint16>(entry, 0x40), 2, 64) - 2;
        const QString name = QString::fromUtf16(reinterpret_cast<const char16_t*>(entry.data()), nameBytes / 2);
        constexpr char streamEntry = 2;
        if (entry[0x42] != streamEntry || name.compare(wanted, Qt::CaseInsensitive) != 0)
            continue;
        const quint32 start = numberAt<quint32>(entry, 0x74);
        const quint32 size = numberAt<quint32>(entry, 0x78);
        if (size >= numberAt<quint32>(file, 0x38))
            return sectors.chain(start, size);
        // The small streams are kept in the stream of the first entry.
        const QByteArrayView root = QByteArrayView(*directory).first(entryBytes);
        const auto small = sectors.chain(numberAt<quint32>(root, 0x74), numberAt<quint32>(root, 0x78));
        const auto smallTable = sectors.chain(numberAt<quint32>(file, 0x3C), file.size());
        if (!small || !smallTable)
            return std::nullopt;
        std::vector<quint32> next;
        for (qsizetype entry = 0; entry + 4 <= smallTable->size(); entry += 4)
            next.push_back(numberAt<quint32>(*smallTable, entry));
        return Sectors{*small, smallBytes, 0, next}.chain(start, size);
    }
    return std::nullopt;
}

/// The rows and the columns of the largest of the sheets' dimensions.
struct Reach {
    qint64 rows = 0;
    qint64 columns = 0;

    qint64 cells() const { return rows * columns; }
};

/// The largest of the sheets' dimensions: as it opens the file, the library keeps a table of every cell within the
/// dimensions of the sheet, filled or not. Nothing if the workbook cannot be found.
std::optional<Reach> claimedReach(QByteArrayView file)
{
    auto stream = compoundStream(file, u"Workbook");
    if (!stream)
        stream = compoundStream(file, u"Book");
    if (!stream)
        return std::nullopt;
    constexpr quint16 dimensionsRecord = 0x0200;
    Reach most;
    const auto reach = [&](qint64 rows, qint64 columns) {
        if (rows * columns > most.cells())
            most = {rows, columns};
    };
    for (qsizetype at = 0; at + 4 <= stream->size();) {
        const quint16 type = numberAt<quint16>(*stream, at);
        const QByteArrayView record = QByteArrayView(*stream).sliced(at + 4).first(
            std::min<qsizetype>(numberAt<quint16>(*stream, at + 2), stream->size() - at - 4));
        at += 4 + numberAt<quint16>(*stream, at + 2);
        // Each ends with the row and the column past the last used; a row takes four bytes in the later forms.
        if (type == dimensionsRecord && record.size() >= 14)
            reach(numberAt<quint32>(record, 4), numberAt<quint16>(record, 10));
        else if (type == dimensionsRecord && record.size() >= 10)
            reach(numberAt<quint16>(record, 2), numberAt<quint16>(record, 6));
    }
    return most;
}

} // namespace

void parseXls(const QByteArray& contents, LineSink& sink)
{
    const QString& path = sink.path();
    // The library's table of cells is weighed as what a zipped workbook unpacks to, before the library makes it.
    constexpr qint64 bytesPerCell = 16;
    const auto reach = claimedReach(contents);
    if (!reach)
        throw damagedWorkbook(path);
    if (reach->cells() > sheetBounds::mostCells)
        throw sheetTooLarge(path, QString("工作表的範圍到第 %1 列 %2 欄，超過 %3 萬個儲存格（空白的也算）")
                                      .arg(reach->rows)
                                      .arg(columnLetters(reach->columns - 1))
                                      .arg(sheetBounds::mostCells / 10'000));
    if (const qint64 table = reach->cells() * bytesPerCell;
        table > sheetBounds::ratioFreeBytes && table / sheetBounds::mostUnpackedRatio > contents.size())
        throw sheetTooLarge(
            path, QString("工作表的範圍到第 %1 列 %2 欄，").arg(reach->rows).arg(columnLetters(reach->columns - 1)) +
                      unpackedTooMuch(contents.size(), table));
    const ScratchFile copy("book.xls");
    copy.write(contents);
    const void* book = nullptr;
    const auto closeBook = qScopeGuard([&] { fileLibraries().freexl_close(book); });
    const auto require = [&](int result) {
        if (result != FREEXL_OK)
            throw damagedWorkbook(path);
    };

    unsigned protection = 0;
    unsigned rows = 0;
    unsigned short columns = 0;
    require(fileLibraries().freexl_open(copy.nativePath(), &book));
    require(fileLibraries().freexl_get_info(book, FREEXL_BIFF_PASSWORD, &protection));
    if (protection == FREEXL_BIFF_OBFUSCATED)
        throw damagedWorkbook(path);
    require(fileLibraries().freexl_select_active_worksheet(book, 0));
    require(fileLibraries().freexl_worksheet_dimensions(book, &rows, &columns));

    for (unsigned row = 0; row < rows; ++row) {
        SheetLine line{int(row + 1)};
        sink.makeRoom(line, columns);
        for (unsigned short column = 0; column < columns; ++column) {
            FreeXL_CellValue cell;
            require(fileLibraries().freexl_get_cell_value(book, row, column, &cell));
            line.cells.append(valueOf(path, line.number, cell));
        }
        sink.add(std::move(line));
    }
}

} // namespace kesta
