#include "masterdata/rules/importmap.h"

#include "platform/core/text.h"
#include "platform/files/sheet_reader.h"

#include <algorithm>
#include <ranges>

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

std::optional<Value> valueFor(const Column& column, int width, const Value& cell, DateStyle style)
{
    if (column.isText())
        return cutToWidth(trimRight(cell.toString()), width);
    if (cell.is<QString>() && cell.isEmpty())
        return column.emptyValue();
    if (column.type() == ColumnType::Date)
        return cell.is<Date>() ? cell : dateIn(cell.toString(), style);
    return cell.is<Decimal>() ? cell : std::optional<Value>(Decimal::parse(cell.toString()));
}

/// How the file's cells become records of the mapped columns: each cell's column, its width in the file and its
/// place in the record, worked out once for the import.
struct RecordMaking {
    RecordMaking(const std::shared_ptr<const Shape>& shape, const Columns& columns) : shape(shape), columns(columns)
    {
        for (const ColumnRef& column : columns) {
            widths.push_back(describeForImport(*column).length);
            places.push_back(shape->indexOf(*column));
        }
        inOrder = std::ssize(shape->columns()) == std::ssize(places) &&
                  std::ranges::equal(places, std::views::iota(0, int(places.size())));
    }

    std::shared_ptr<const Shape> shape;
    const Columns& columns;
    std::vector<int> widths, places;
    /// The record holds the mapped columns alone, in their order: its values are written one after another, with no
    /// copy of an empty record to fill.
    bool inOrder = false;
};

Row recordOf(const SheetLine& line, const RecordMaking& making, const ImportOrder& order)
{
    QList<Value> values;
    if (making.inOrder)
        values.reserve(qsizetype(making.columns.size()));
    else
        values = making.shape->emptyValues();
    const auto put = [&](std::size_t index, Value&& value) {
        if (making.inOrder)
            values.emplaceBack(std::move(value));
        else
            values[making.places[index]] = std::move(value);
    };
    for (std::size_t index = 0; index < making.columns.size(); ++index) {
        const Column& column = *making.columns[index];
        // A text, as most cells are, is cut to its column's width, which it then fits, and is of its column's type as
        // it stands: it is read from its cell without a copy of the cell between.
        if (column.isText()) {
            const qsizetype at = qsizetype(index);
            put(index, cutToWidth(trimRight(at < line.cells.size() ? line.cells[at].toString() : Value().toString()),
                                  making.widths[index]));
            continue;
        }
        const Value cell = line.cell(int(index));
        auto value = valueFor(column, making.widths[index], cell, order.dateStyle);
        if (!value || !column.fits(*value)) {
            const char* fault = value ? "超過欄位寬度" : (column.isNumber() ? "不是數字" : "不是日期");
            throw lineError(order.path, line.number,
                            QString("%1 的「%2」%3").arg(column.name(), cell.toString().trimmed(), fault));
        }
        put(index, column.typed(std::move(*value)));
    }
    return Row(making.shape, std::move(values), 0);
}

/// The first line of a comma-separated file is a heading. A worksheet begins with one if its first row begins with the
/// key's own name, or if its very first row holds nothing but text that the map cannot take, such as captions over
/// columns of numbers or dates.
bool isHeading(const SheetLine& line, const RecordMaking& making, const ImportOrder& order)
{
    if (order.kind != ImportFile::Workbook)
        return order.kind == ImportFile::Csv && line.number == 1;
    if (line.cell(0).toString().compare(order.key.name(), Qt::CaseInsensitive) == 0)
        return true;
    if (line.number != 1 || !std::ranges::all_of(line.cells, &Value::is<QString>))
        return false;
    try {
        (void)recordOf(line, making, order);
        return false;
    } catch (const Error&) {
        return true;
    }
}

/// Writes the records as the file is read, a batch at a time, so that the import holds a batch and not the file. A key
/// that the table has, from before or from an earlier batch, finds its record there: where the file has a key more than
/// once, the first line counts when existing records are left alone, and the last when they are replaced.
class Importer {
public:
    Importer(Transaction& tx, const ImportOrder& order, const Columns& columns, ImportCounts& counts,
             const Progress& progress)
        : tx_(tx), order_(order), columns_(columns), counts_(counts), progress_(progress),
          table_(from(*order.key.table())), making_(table_.select(columns).shape(), columns)
    {
        // The codes read in one answer and held only while they are hashed: a stream spends more by the row.
        for (const Row& row : tx.rows(table_.select({order.key})))
            known_.insert(hashOf(trimRight(row[order.key])), false);
    }

    void take(const SheetLine& line)
    {
        if (std::exchange(first_, false) && isHeading(line, making_, order_))
            return;
        Row record = recordOf(line, making_, order_);
        progress_(taken_++, 0);
        QString key = trimRight(std::as_const(record)[order_.key]);
        if (key.isEmpty() && order_.skipsBlankKeys) {
            ++counts_.withoutKey;
            return;
        }
        const quint64 hash = hashOf(key);
        batch_.push_back({std::move(key), hash, std::move(record)});
        if (batch_.size() >= batchRecords)
            flush();
    }

    void flush()
    {
        if (batch_.empty())
            return;
        std::vector<Value> keys;
        for (const Line& line : batch_) {
            if (known_.contains(line.hash))
                keys.emplace_back(line.key);
        }
        std::vector<Entry> entries;
        QHash<QString, std::size_t> places;
        Rows found =
            keys.empty() ? Rows() : tx_.rows(table_.select(columns_).where(oneOf(order_.key, std::move(keys))));
        for (Row& stored : found) {
            QString key = trimRight(stored[order_.key]);
            if (!places.contains(key)) {
                places.insert(key, entries.size());
                entries.push_back({std::move(key), std::move(stored)});
            }
        }
        // A line whose key was never seen is new without a look among the others: the places of the new records are
        // found only when a key seen before comes, which a file of new members seldom has.
        std::size_t placed = entries.size();
        const auto placeOf = [&](const QString& key) {
            for (; placed < entries.size(); ++placed)
                places.insert(entries[placed].key, placed);
            return places.constFind(key);
        };
        // Written in the order in which the file first names them.
        std::vector<std::size_t> writes;
        for (auto& [key, hash, record] : batch_) {
            const auto seen = known_.find(hash);
            const auto place = seen == known_.end() ? places.cend() : placeOf(key);
            if (place == places.cend()) {
                if (seen == known_.end())
                    known_.insert(hash, true);
                else
                    *seen = true;
                writes.push_back(entries.size());
                entries.push_back({std::move(key), std::move(record), true, true});
                ++counts_.added;
            } else if (order_.onExisting == OnExisting::Replace) {
                Entry& entry = entries[*place];
                if (entry.isNew)
                    entry.row = std::move(record);
                else
                    entry.row.copyFrom(record);
                if (!std::exchange(entry.written, true))
                    writes.push_back(*place);
                if (!entry.isNew && !std::exchange(*seen, true))
                    ++counts_.replaced;
            }
        }
        for (const std::size_t place : writes)
            entries[place].isNew ? tx_.insert(entries[place].row) : tx_.save(entries[place].row);
        batch_.clear();
    }

private:
    /// As many as one statement looks up, and few enough to hold whatever their lines are.
    static constexpr std::size_t batchRecords = 1'000;

    struct Line {
        QString key;
        quint64 hash;
        Row record;
    };
    struct Entry {
        QString key;
        Row row;
        bool isNew = false;
        bool written = false;
    };

    /// Keys are held as hashes, so that millions of them cost megabytes. Two alike cost a look in the table for a key
    /// that is new, and could at worst count one replaced record too few.
    static quint64 hashOf(const QString& key) { return qHash(key, std::size_t(0x6b657374)); }

    Transaction& tx_;
    const ImportOrder& order_;
    const Columns& columns_;
    ImportCounts& counts_;
    const Progress& progress_;
    const Query table_;
    const RecordMaking making_;
    std::vector<Line> batch_;
    /// The keys that the table has, from before or from this import: a line whose key is none of them is new without a
    /// look in the table. Each is marked once this import has added or replaced its record, so that a record is
    /// counted once however often the file has its key.
    QHash<quint64, bool> known_;
    bool first_ = true;
    qint64 taken_ = 0;
};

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
    Transaction tx(db);
    try {
        Importer importer(tx, order, *columns, counts, progress);
        readLines(order, *columns, [&](const SheetLine& line) { importer.take(line); });
        importer.flush();
    } catch (const WriteError&) {
        throw;
    } catch (const Cancelled&) {
        throw;
    } catch (const Error& fault) {
        return Refusal{"W" + fault.message() + "\n未匯入任何資料"};
    }
    tx.commit();
    return counts;
}

} // namespace kesta
