/*
 * Reads and writes dBase tables through the functions of fileLibraries(). A reader works on a
 * scratch copy: its constructor checks the layout and passes over the records to count them and
 * settle the encoding, and forEach passes over them again to turn bytes into values. Both passes
 * go through eachLive, which leaves out deleted records. Writing goes the other way, into a
 * scratch file whose length is checked before its contents reach the real path.
 */
#include "platform/files/dbf.h"

#include "platform/core/text.h"
#include "platform/db/rows.h"
#include "platform/files/file_libraries.h"
#include "platform/files/fixed_width_writer.h"
#include "platform/files/scratch_file.h"
#include "platform/files/sheet_reader.h"

#include <QtEndian>

namespace kesta {
namespace {

constexpr const char* big5LanguageDriver = "LDID/120";
constexpr int widestText = 254;
constexpr char deletedMark = '*';

using Handle = std::unique_ptr<DBFInfo, decltype(&DBFClose)>;

std::vector<DbfField> fieldsOf(DBFHandle file)
{
    std::vector<DbfField> fields(fileLibraries().DBFGetFieldCount(file));
    for (int index = 0; DbfField & field : fields) {
        char name[XBASE_FLDNAME_LEN_READ + 1] = "";
        fileLibraries().DBFGetFieldInfo(file, index, name, &field.width, &field.decimals);
        field.name = decodeText(QByteArray(name)).toLower();
        // The index moves on here, in its last use, so calls that need it belong above this line.
        field.type = fileLibraries().DBFGetNativeFieldType(file, index++);
    }
    return fields;
}

/// The bytes of each field of a record, which begins with its deletion mark.
QByteArrayList split(const char* record, const std::vector<DbfField>& fields)
{
    QByteArrayList cells;
    // Steps over the deletion mark. With widths 3 and 5, the fields are then bytes 1 to 3 and 4 to
    // 8. The constructor has compared the sum of the widths with the record's length.
    ++record;
    for (const DbfField& field : fields)
        cells += QByteArray(std::exchange(record, record + field.width), field.width);
    return cells;
}

/// Nothing if the bytes are no value of the field's type.
std::optional<Value> valueOf(const DbfField& field, const QByteArray& bytes, bool utf8)
{
    // Such a field holds four binary bytes, not digits, so it is taken before the bytes are read
    // as text.
    if (field.type == 'I' && bytes.size() == sizeof(qint32))
        return qFromLittleEndian<qint32>(bytes.constData());
    const QByteArrayView untilNull(bytes.constData());
    const QString text = trimRight(utf8 ? QString::fromUtf8(untilNull) : fromBig5(untilNull));
    switch (field.type) {
    case 'C':
        return text;
    case 'N':
    case 'F':
        // A blank number is a value, not an error. Digits that do not parse give nothing, and
        // forEach then throws with the record's number and the field's name.
        return text.isEmpty() ? Decimal() : Decimal::parse(text);
    case 'D':
        return text == u"00000000" ? Date() : Date::fromIso(text);
    case 'L':
        return text.size() == 1 && QStringView(u"TtYy").contains(text[0]);
    default:
        return Value();
    }
}

DbfField fieldFor(const Column& column)
{
    // 11 characters hold -2147483648, the longest 32-bit integer.
    constexpr int integerWidth = 11, widestNumber = 20, dateWidth = 8;
    const int width = column.width();
    switch (column.type()) {
    case ColumnType::Number:
        return {column.name(), 'N', width > 0 ? width : widestNumber, column.decimals()};
    case ColumnType::Integer:
        return {column.name(), 'N', integerWidth};
    case ColumnType::Date:
        return {column.name(), 'D', dateWidth};
    case ColumnType::Flag:
        return {column.name(), 'L', 1};
    default:
        return {column.name(), 'C', width > 0 ? std::min(width, widestText) : widestText};
    }
}

/// Whether the library took everything.
bool writeTable(DBFHandle file, const Rows& rows)
{
    std::vector<DbfField> fields;
    for (const ColumnRef& column : rows.columns()) {
        // The reference holds until the next emplace_back may move the vector, so it is not kept
        // beyond this turn.
        const DbfField& field = fields.emplace_back(fieldFor(*column));
        if (fileLibraries().DBFAddNativeFieldType(file, toBig5(field.name.toUpper()), field.type, field.width,
                                                  field.decimals) < 0)
            return false;
    }
    for (int number = 0; number < rows.size(); ++number) {
        // The leading blank marks the record as not deleted. Each cell after it is filled to its
        // field's width, which gives the layout that split takes apart.
        QString record = " ";
        for (int index = 0; const DbfField& field : fields)
            record += fixedWidthCell(rows[number].value(index++), field.width, field.decimals);
        if (!fileLibraries().DBFWriteTuple(file, number, toBig5(record).data()))
            return false;
    }
    return true;
}

// Names read from a file are kept in lower case, so only the name sought is lowered. Of two fields
// with one name, the first is found.
int indexIn(const std::vector<DbfField>& fields, QStringView name)
{
    const auto found = std::ranges::find(fields, name.toString().toLower(), &DbfField::name);
    return found == fields.end() ? -1 : int(found - fields.begin());
}

} // namespace

int DbfTable::indexOf(QStringView name) const
{
    return indexIn(fields, name);
}

// What the two passes share. The file is declared after the copy and so is closed before the copy
// is destroyed.
struct DbfReader::Open {
    QString path;
    ScratchFile copy{"table.dbf"};
    Handle file{nullptr, fileLibraries().DBFClose};
    std::vector<DbfField> fields;
    bool utf8 = true;
    qsizetype records = 0;

    /// Each record not marked deleted, as the bytes of its fields.
    void eachLive(const std::function<void(int number, const QByteArrayList& cells)>& visit) const
    {
        // Numbers for messages count from 1, the library's from 0. Deleted records are counted
        // too, so a number is the record's place in the file.
        for (int number = 1; number <= fileLibraries().DBFGetRecordCount(file.get()); ++number) {
            const char* record = fileLibraries().DBFReadTuple(file.get(), number - 1);
            if (!record)
                throw lineError(path, number, "檔案不完整");
            if (record[0] != deletedMark)
                visit(number, split(record, fields));
        }
    }
};

DbfReader::DbfReader(const QString& path) : open_(std::make_unique<Open>())
{
    Open& open = *open_;
    open.path = path;
    // The size is checked before the file is copied.
    requireBoundedSize(path);
    open.copy.copy(path);
    open.file.reset(fileLibraries().DBFOpen(open.copy.nativePath(), "rb"));
    if (open.file)
        open.fields = fieldsOf(open.file.get());
    // Starts at 1 for the deletion mark: fields of 3 and 5 bytes need a record of at least 9. A
    // file that did not open has no fields, so the test for none must come first, before the
    // handle is used.
    int usedLength = 1;
    for (const DbfField& field : open.fields)
        usedLength += field.width;
    if (open.fields.empty() || usedLength > open.file->nRecordLength)
        throw fileError("無法讀取檔案", path, "不是 DBF 資料表，或已損壞");

    // Whether the texts are UTF-8 is known only once every record has been seen, so the file is read twice rather
    // than held in memory in between.
    qint64 cells = 0;
    open.eachLive([&](int, const QByteArrayList& record) {
        ++open.records;
        cells += record.size();
        if (cells > sheetBounds::mostCells)
            throw fileError("無法讀取檔案", path,
                            QString("超過 %1 萬個欄位值，檔案過大或已損壞").arg(sheetBounds::mostCells / 10'000));
        // One text that is not valid UTF-8 settles it for the whole table, and the remaining texts
        // need no look. Pure ASCII stays UTF-8.
        for (int index = 0; open.utf8 && index < record.size(); ++index)
            open.utf8 = open.fields[index].type != 'C' || isUtf8(record[index]);
    });
}

// Stands here because unique_ptr can delete Open only where its definition is known.
DbfReader::~DbfReader() = default;

const std::vector<DbfField>& DbfReader::fields() const
{
    return open_->fields;
}

int DbfReader::indexOf(QStringView name) const
{
    return indexIn(open_->fields, name);
}

qsizetype DbfReader::records() const
{
    return open_->records;
}

void DbfReader::forEach(const std::function<void(const QList<Value>& record)>& take) const
{
    const Open& open = *open_;
    open.eachLive([&](int number, const QByteArrayList& cells) {
        QList<Value> record;
        for (const DbfField& field : open.fields) {
            // One value is added per field, so the record's size is the index of the present
            // field.
            const auto value = valueOf(field, cells[record.size()], open.utf8);
            if (!value)
                throw lineError(open.path, number, QString("欄位 %1 的內容不正確").arg(field.name));
            record += *value;
        }
        take(record);
    });
}

DbfTable readDbf(const QString& path)
{
    const DbfReader reader(path);
    DbfTable table{reader.fields()};
    table.records.reserve(reader.records());
    reader.forEach([&](const QList<Value>& record) { table.records.push_back(record); });
    return table;
}

void writeDbf(const QString& path, const Rows& rows)
{
    const ScratchFile scratch("table.dbf");
    Handle file(fileLibraries().DBFCreateEx(scratch.nativePath(), big5LanguageDriver), fileLibraries().DBFClose);
    const bool written = file && writeTable(file.get(), rows);
    // Closing writes the last record and does not say whether it could, so the length is checked.
    const qint64 recordBytes = written ? qint64(file->nRecordLength) * rows.size() + file->nHeaderLength : 0;
    // The lengths were taken from the handle before this, as it is gone afterwards. A header of 65
    // bytes and 3 records of 9 make at least 92; a longer file passes, since an end mark may
    // follow the records.
    file.reset();
    const QByteArray contents = written ? scratch.read() : QByteArray();
    if (!written || contents.size() < recordBytes)
        throw fileError("無法寫入檔案", path, "無法產生 DBF 資料表");
    writeFile(path, contents);
}

} // namespace kesta
