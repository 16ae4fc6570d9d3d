#include "masterdata/rules/importmap.h"

#include "platform/core/text.h"
#include "platform/files/sheet_reader.h"

namespace kesta {

namespace {

constexpr int memoLength = 250;

Outcome<Columns> mappedColumns(const ImportOrder& order)
{
    Columns columns{order.key};
    for (const QString& name : order.names) {
        if (isBlank(name))
            continue;
        const Column* column = order.key.table()->column(name.trimmed());
        if (!column)
            return Refusal{"S 無此欄位:" + name};
        if (std::ranges::count(columns, column, &ColumnRef::get) > 0)
            return Refusal{"S 欄位建立已有重複，請檢查" + name};
        columns.push_back(*column);
    }
    return columns;
}

/// One line at a time, so that only the mapped columns of the file are held.
void readLines(const ImportOrder& order, const Columns& columns, const TakeLine& take)
{
    if (order.kind == ImportFile::FixedWidth) {
        std::vector<int> widths;
        for (const ColumnRef& column : columns)
            widths.push_back(describeForImport(*column).length);
        return readFixedWidth(order.path, widths, take);
    }
    order.kind == ImportFile::Csv ? readCsv(order.path, take) : readWorkbook(order.path, take);
}

std::optional<Value> dateIn(const QString& text, DateStyle style)
{
    static const QRegularExpression fullYearFirst(R"(^\s*(19|20)\d\d\D)");
    if (const auto date = Date::fromIso(text))
        return *date;
    return Date::parse(text, fullYearFirst.match(text).hasMatch() ? DateStyle::YearMonthDay : style);
}

std::optional<Value> valueFor(const Column& column, const Value& cell, DateStyle style)
{
    if (column.isText())
        return cutToWidth(trimRight(cell.toString()), describeForImport(column).length);
    if (cell.is<QString>() && cell.isEmpty())
        return column.emptyValue();
    if (column.type() == ColumnType::Date)
        return cell.is<Date>() ? cell : dateIn(cell.toString(), style);
    return cell.is<Decimal>() ? cell : std::optional<Value>(Decimal::parse(cell.toString()));
}

Row recordOf(const SheetLine& line, const std::shared_ptr<const Shape>& shape, const Columns& columns,
             const ImportOrder& order)
{
    Row record(shape);
    for (int index = 0; const ColumnRef& column : columns) {
        const Value cell = line.cell(index++);
        const auto value = valueFor(*column, cell, order.dateStyle);
        if (!value || !column->fits(*value)) {
            const char* fault = value ? "超過欄位寬度" : (column->isNumber() ? "不是數字" : "不是日期");
            throw lineError(order.path, line.number,
                            QString("%1 的「%2」%3").arg(column->name(), cell.toString().trimmed(), fault));
        }
        record.set(*column, *value);
    }
    return record;
}

/// The first line of a comma-separated file is a heading. A worksheet begins with one if its first row begins with the
/// key's own name, or if its very first row holds nothing but text that the map cannot take, such as captions over
/// columns of numbers or dates.
bool isHeading(const SheetLine& line, const Rows& records, const Columns& columns, const ImportOrder& order)
{
    if (order.kind != ImportFile::Workbook)
        return order.kind == ImportFile::Csv && line.number == 1;
    if (line.cell(0).toString().compare(order.key.name(), Qt::CaseInsensitive) == 0)
        return true;
    if (line.number != 1 || !std::ranges::all_of(line.cells, &Value::is<QString>))
        return false;
    try {
        (void)recordOf(line, records.shape(), columns, order);
        return false;
    } catch (const Error&) {
        return true;
    }
}

/// One record for each key, where the file first has it: with the first line's values or, when replacing, the last's.
Rows readRecords(const ImportOrder& order, const Columns& columns, ImportCounts& counts)
{
    Rows records(from(*order.key.table()).select(columns).shape());
    QHash<QString, int> places;
    bool first = true;
    readLines(order, columns, [&](const SheetLine& line) {
        if (std::exchange(first, false) && isHeading(line, records, columns, order))
            return;
        Row record = recordOf(line, records.shape(), columns, order);
        const QString key = trimRight(std::as_const(record)[order.key]);
        if (key.isEmpty() && order.skipsBlankKeys) {
            ++counts.withoutKey;
        } else if (!places.contains(key)) {
            places.insert(key, records.size());
            records.add(record);
        } else if (order.onExisting == OnExisting::Replace) {
            records[places[key]] = record;
        }
    });
    return records;
}

void store(Transaction& tx, const Rows& records, const ImportOrder& order, ImportCounts& counts,
           const Progress& progress)
{
    const Query table = from(*order.key.table());
    QSet<QString> onFile;
    tx.forEach(table.select({order.key}), [&](const Row& row) { onFile.insert(row[order.key]); });
    for (int done = 0; const Row& record : records) {
        progress(done++, records.size());
        if (!onFile.contains(trimRight(record[order.key]))) {
            tx.insert(record);
            ++counts.added;
        } else if (order.onExisting == OnExisting::Replace) {
            Row stored = tx.first(table.select(records.columns()).where(order.key == record[order.key])).value();
            stored.copyFrom(record);
            tx.save(stored);
            ++counts.replaced;
        }
    }
}

} // namespace

MappedColumn describeForImport(const Column& column)
{
    switch (column.type()) {
    case ColumnType::Memo:
        return {"C", memoLength};
    case ColumnType::Number:
        return {"N", column.width(), column.decimals()};
    case ColumnType::Integer:
        return {"I", 4};
    case ColumnType::Date:
        return {"D", 8};
    case ColumnType::Flag:
        return {"L", 1};
    case ColumnType::Text:
        break;
    }
    return {"C", column.width()};
}

Outcome<ImportCounts> importmap(Database& db, const ImportOrder& order, const Progress& progress)
{
    const std::map<ImportFile::Kind, QString> extensions{
        {ImportFile::FixedWidth, ".TXT"}, {ImportFile::Csv, ".CSV"}, {ImportFile::Workbook, ".XLS"}};
    if (!extensions.contains(order.kind))
        return Refusal{"S須選擇標準型態"};
    if (!order.path.contains(extensions.at(order.kind), Qt::CaseInsensitive))
        return Refusal{"S所選擇匯入的檔案,與選擇的標準型態不一致,無法匯入"};
    const auto columns = mappedColumns(order);
    if (columns.refused())
        return columns.refusal();

    ImportCounts counts;
    Rows records;
    try {
        records = readRecords(order, *columns, counts);
    } catch (const Error& fault) {
        return Refusal{"W" + fault.message() + "\n未匯入任何資料"};
    }
    Transaction tx(db);
    store(tx, records, order, counts, progress);
    tx.commit();
    return counts;
}

} // namespace kesta
