/*
 * Builds a new SQLite data file for one table out of lines in COPY text format. CopyLayout fixes
 * the order of the columns, and CopiedRows turns each line into fields in that order, already in
 * the form in which they are stored. TableFile attaches the file to an in-memory database, creates
 * the table, inserts batches of such rows and, in `finish`, runs the rest of the table's
 * definition and commits. The layout is shared, because the number and order of fields in the rows
 * must match the placeholders of the prepared statements.
 */
#include "platform/db/sqlite/table_file.h"

#include "platform/core/text.h"
#include "platform/db/column.h"
#include "platform/db/sqlite/container_files.h"
#include "platform/db/sqlite/sqlite_dialect.h"
#include "platform/db/sqlite/sqlite_session.h"

#include <QFileInfo>
#include <QUrl>

#include <sqlite3.h>

#include <charconv>

namespace kesta {

namespace {

/// The file's tables are all new, so every hidden column that a table may have is there, and no file is linked.
const SqliteDialect newFiles([](const Table&, const QString&) { return true; }, [](const QString&) { return false; });

/// As much as a connection gives each of its files.
constexpr int cacheKib = 16 * 1024;

bool isAsciiBytes(std::string_view bytes)
{
    // The cast matters where char is signed: a byte from 0x80 up would be negative there and pass
    // the comparison.
    return std::ranges::all_of(bytes, [](char byte) { return quint8(byte) < 0x80; });
}

/// COPY text's escapes undone: those that the server writes, for a backslash and for the control characters. Null,
/// `\N`, reads as empty, as it does from the server's other answers.
std::string_view unescaped(std::string_view field, std::string& into)
{
    if (field == "\\N")
        return {};
    // Most fields need no copy: the view then still points into the line. Otherwise it points into
    // `into`, and holds only until that buffer is used again.
    if (field.find('\\') == std::string_view::npos)
        return field;
    into.clear();
    for (size_t at = 0; at < field.size(); ++at) {
        // A backslash with nothing after it is kept as it is.
        if (field[at] != '\\' || at + 1 == field.size()) {
            into += field[at];
            continue;
        }
        switch (const char next = field[++at]) {
        case 'b':
            into += '\b';
            break;
        case 'f':
            into += '\f';
            break;
        case 'n':
            into += '\n';
            break;
        case 'r':
            into += '\r';
            break;
        case 't':
            into += '\t';
            break;
        case 'v':
            into += '\v';
            break;
        // Any other escaped character stands for itself, so two backslashes give one.
        default:
            into += next;
        }
    }
    return into;
}

/// A whole number of at most 18 digits, perhaps with zeros after the point, as the server writes integers and numbers
/// without a fraction.
std::optional<qint64> plainInteger(std::string_view text)
{
    // "12.00" goes on as "12", while "12.50" is given back as no plain integer.
    if (const size_t point = text.find('.'); point != std::string_view::npos) {
        if (text.find_first_not_of('0', point + 1) != std::string_view::npos)
            return std::nullopt;
        text = text.substr(0, point);
    }
    const bool negative = text.starts_with('-');
    const std::string_view digits = text.substr(negative ? 1 : 0);
    // Eighteen nines still fit into a qint64, so neither the conversion nor the change of sign can
    // overflow. An empty text or a lone minus sign has no digits and is refused.
    constexpr size_t mostDigits = 18;
    if (digits.empty() || digits.size() > mostDigits ||
        !std::ranges::all_of(digits, [](char digit) { return digit >= '0' && digit <= '9'; }))
        return std::nullopt;
    qint64 value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return negative ? -value : value;
}

bool isInteger(Decimal number)
{
    return number == Decimal(number.toInt64());
}

QString uriOf(const QString& path)
{
    // Full encoding keeps characters of the path such as '?' or '#' from being read as parts of
    // the URI. The mode lets SQLite create the file if it is not there.
    return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded) + "?mode=rwc";
}

} // namespace

// The names stand in three groups: the table's columns, the key columns of those that have one,
// then the copies. With columns A and B, a key for B and a copy C, a row is A, B, key of B, C.
// CopiedRows::add must lay down its fields in this same order. `keyed_` comes out ascending, which
// the binary search there relies on.
CopyLayout::CopyLayout(const Table& table, Columns columns, QStringList copies)
    : table_(&table), columns_(std::move(columns)), copies_(std::move(copies))
{
    for (int field = 0; field < int(columns_.size()); ++field) {
        names_ << quotedName(columns_[field]->name());
        if (newFiles.hasKeyColumn(*columns_[field]))
            keyed_.push_back(field);
    }
    for (const int field : keyed_)
        names_ << keyColumnOf(*columns_[field]);
    for (const QString& copy : copies_)
        names_ << quotedName(copy);
}

QString CopyLayout::insertText(int rows) const
{
    QStringList values;
    // The numbers run on from row to row: two rows of three fields give placeholders 1 to 3 and 4
    // to 6, so one run of fields can be bound straight through.
    for (int row = 0, number = 1; row < rows; ++row) {
        QStringList marks;
        for (int field = 0; field < fieldCount(); ++field)
            marks << newFiles.placeholder(number++);
        values << '(' + marks.join(',') + ')';
    }
    return QString("INSERT INTO %1 (%2) VALUES %3").arg(newFiles.nameOf(*table_), names_.join(','), values.join(','));
}

CopiedRows::CopiedRows(std::shared_ptr<const CopyLayout> layout) : layout_(std::move(layout)) {}

// Takes one line, with or without its newline. The line holds the columns and the copies but no
// keys; those are worked out here.
void CopiedRows::add(const char* line, qsizetype size)
{
    std::string_view rest(line, size_t(size));
    if (rest.ends_with('\n'))
        rest.remove_suffix(1);
    const Columns& columns = layout_->columns();
    const size_t fields = columns.size() + size_t(layout_->copies().size());
    size_t field = 0;
    const auto next = [&] {
        const size_t end = rest.find('\t');
        // Only the last field may come without a tab after it. A tab missing earlier means too few
        // fields, and a tab after the last one too many; both throw. `field` has moved on to the
        // next field once this returns.
        if ((end == std::string_view::npos) != (++field == fields))
            throw Error(QString("資料表 %1 的資料欄數不符").arg(layout_->table().name()));
        const std::string_view text = unescaped(rest.substr(0, end), unescaped_);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        return text;
    };
    // Keys gather here while the columns are read, and follow them as a group.
    keys_.clear();
    for (const ColumnRef column : columns) {
        // Asked before `next`, which advances `field`.
        const bool keyed = std::ranges::binary_search(layout_->keyed(), int(field));
        const std::string_view text = next();
        if (column->isText())
            addText(*column, text, keyed);
        else if (column->isNumber())
            addNumber(*column, text);
        else if (column->type() == ColumnType::Date)
            addDate(text);
        else
            fields_.push_back({.kind = Field::Integer, .integer = text.starts_with('t') ? 1 : 0});
    }
    fields_.insert(fields_.end(), keys_.begin(), keys_.end());
    // A copy is a sort key already, which the source made as this engine makes it.
    while (field < fields)
        addBytes(fields_, next());
    ++rows_;
}

void CopiedRows::addText(const Column& column, std::string_view text, bool keyed)
{
    // In plain ASCII a byte is a character of width one, so the cut can be made on the bytes. "AB
    // CD" at width 4 becomes "AB  " and then "AB"; trimming first would leave the blanks.
    if (isAsciiBytes(text)) {
        // As Column::stored has it: cut to the width, then without the blanks at the end.
        if (column.width() > 0 && text.size() > size_t(column.width()))
            text = text.substr(0, size_t(column.width()));
        while (text.ends_with(' '))
            text.remove_suffix(1);
        addBytes(fields_, text);
        // An empty field holds the key's place, since each row must have the same number of
        // fields; the text serves as its own key.
        if (keyed)
            keys_.push_back({});
        return;
    }
    const QString stored = column.stored(QString::fromUtf8(text.data(), qsizetype(text.size()))).as<QString>();
    addBytes(fields_, stored);
    if (keyed) {
        // The key follows the stored text, not the one that came in: a cut may have removed the
        // only characters beyond ASCII.
        if (isAscii(stored))
            keys_.push_back({});
        else
            addBytes(keys_, storedSortKey(stored));
    }
}

void CopiedRows::addNumber(const Column& column, std::string_view text)
{
    // The short way for whole numbers makes no QString, and still checks that the column can hold
    // the value.
    if (const std::optional<qint64> whole = plainInteger(text)) {
        if (!column.fits(Decimal(*whole)))
            column.stored(Decimal(*whole)); // throws, naming the column
        fields_.push_back({.kind = Field::Integer, .integer = *whole});
        return;
    }
    // An empty text, as a null becomes, counts as zero here, because nothing in it differs from
    // '0' and '.'.
    const bool isZero = text.find_first_not_of("0.") == std::string_view::npos;
    const QString written = QString::fromUtf8(text.data(), qsizetype(text.size()));
    const Decimal number = column.stored(isZero ? Decimal() : Decimal::parseLeading(written)).as<Decimal>();
    // Tested on what the column stores rather than on the text, so the field's kind suits the
    // final value.
    if (isInteger(number))
        fields_.push_back({.kind = Field::Integer, .integer = number.toInt64()});
    else
        fields_.push_back({.kind = Field::Real, .real = number.toDouble()});
}

void CopiedRows::addDate(std::string_view text)
{
    // The server writes the ISO form, which is also the stored one, and the empty date as "-infinity".
    const auto isDigit = [&](size_t at) { return text[at] >= '0' && text[at] <= '9'; };
    // Checks the shape only, digits and dashes in their places, and takes the bytes over as they
    // are. A year with a leading zero goes the longer way through Date.
    if (text.size() == 10 && text[4] == '-' && text[7] == '-' && text[0] != '0' &&
        std::ranges::all_of(std::array{0, 1, 2, 3, 5, 6, 8, 9}, isDigit))
        return addBytes(fields_, text);
    if (text.starts_with('-'))
        return addBytes(fields_, std::string_view());
    // What cannot be read as a date is stored as the empty one.
    addBytes(fields_, Date::fromIso(QString::fromUtf8(text.data(), qsizetype(text.size()))).value_or(Date()).toIso());
}

void CopiedRows::addBytes(std::vector<Field>& into, std::string_view bytes)
{
    // A text field keeps its offset into `bytes_` in `integer`, not a pointer, because the buffer
    // may move as it grows. After "AB" at offset 0, "xyz" lies at offset 2 with size 3.
    into.push_back({.kind = Field::Text, .size = quint32(bytes.size()), .integer = qint64(bytes_.size())});
    bytes_.append(bytes);
}

void CopiedRows::addBytes(std::vector<Field>& into, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    addBytes(into, std::string_view(bytes.constData(), size_t(bytes.size())));
}

// The steps depend on each other: the file is attached, its settings are made before the
// transaction begins, and the table is there before the inserts are prepared against it.
TableFile::TableFile(const QString& folder, const QString& container, std::shared_ptr<const CopyLayout> layout)
    : layout_(std::move(layout)), insert_(nullptr, sqlite3_finalize), insertMany_(nullptr, sqlite3_finalize)
{
    const QString path = containerPath(folder, container);
    session_ = std::make_unique<SqliteSession>(":memory:", path);
    const QString schema = quotedName(newFiles.schemaOf(container));
    SqlResult attached;
    if (!session_->tryRunOnce({"ATTACH ?1 AS " + schema, {uriOf(path)}}, attached))
        throw Error("無法開啟資料檔:" + path);
    // Without a journal SQLite cannot roll the file back, and with synchronous off it does not
    // wait for the disk. Neither setting can be changed as wanted within a transaction, so they
    // come before BEGIN. A negative cache size counts in KiB instead of pages.
    for (const QString& setting :
         {QString("journal_mode = OFF"), QString("synchronous = OFF"), QString("cache_size = -%1").arg(cacheKib)})
        run(QString("PRAGMA %1.%2").arg(schema, setting));
    run("BEGIN");
    // Just the first statement of the definition runs now, as the inserts need the table; `finish`
    // runs the others.
    run(newFiles.definitionOf(layout_->table()).constFirst());
    // A few dozen rows a statement, within what SQLite binds to one.
    constexpr int rowsAtOnce = 32;
    constexpr int mostBound = 32766;
    // Ten fields would allow 3276 rows, so 32 are taken; 2000 fields allow 16. The lower bound
    // keeps at least one row, and the inner maximum avoids a division by zero.
    rowsAtOnce_ = std::clamp(mostBound / std::max(1, layout_->fieldCount()), 1, rowsAtOnce);
    insert_ = prepared(1);
    if (rowsAtOnce_ > 1)
        insertMany_ = prepared(rowsAtOnce_);
}

TableFile::~TableFile() = default;

TableFile::Statement TableFile::prepared(int rows) const
{
    sqlite3_stmt* statement = nullptr;
    const QByteArray text = layout_->insertText(rows).toUtf8();
    // The flag tells SQLite that the statement will be kept and used many times.
    if (sqlite3_prepare_v3(session_->handle(), text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT,
                           &statement, nullptr) != SQLITE_OK)
        session_->fail();
    return {statement, sqlite3_finalize};
}

void TableFile::insert(const CopiedRows& rows)
{
    const qsizetype fields = layout_->fieldCount();
    qsizetype field = 0;
    qsizetype row = 0;
    // With 32 rows at once, 70 rows take two large statements and six single ones. `field` runs on
    // through both loops, as the fields of all rows lie in one sequence.
    for (; insertMany_ && row + rowsAtOnce_ <= rows.count(); row += rowsAtOnce_)
        insert(insertMany_.get(), rows, fields * rowsAtOnce_, field);
    for (; row < rows.count(); ++row)
        insert(insert_.get(), rows, fields, field);
}

void TableFile::insert(sqlite3_stmt* statement, const CopiedRows& rows, qsizetype fields, qsizetype& at) const
{
    const CopiedRows::Field* field = rows.fields_.data() + at;
    for (int number = 1; number <= int(fields); ++number, ++field) {
        switch (field->kind) {
        case CopiedRows::Field::Null:
            sqlite3_bind_null(statement, number);
            break;
        case CopiedRows::Field::Integer:
            sqlite3_bind_int64(statement, number, field->integer);
            break;
        case CopiedRows::Field::Real:
            sqlite3_bind_double(statement, number, field->real);
            break;
        case CopiedRows::Field::Text:
            // The bytes are not copied, so `rows` must stay unchanged until the step is done. The
            // bindings outlast the reset, but each later insert binds every placeholder anew
            // before it steps.
            sqlite3_bind_text64(statement, number, rows.bytes_.data() + field->integer, field->size, SQLITE_STATIC,
                                SQLITE_UTF8);
            break;
        }
    }
    at += fields;
    if (sqlite3_step(statement) != SQLITE_DONE)
        session_->fail();
    // A statement that has been stepped must be reset before new values can be bound to it.
    sqlite3_reset(statement);
}

void TableFile::finish()
{
    QStringList statements = newFiles.definitionOf(layout_->table());
    // The first statement already ran in the constructor.
    statements.removeFirst();
    for (const QString& statement : statements)
        run(statement);
    run("COMMIT");
    // The statements belong to the session's handle, so they are finalized before it closes.
    // Nothing can be inserted after this.
    insert_.reset();
    insertMany_.reset();
    session_.reset();
}

void TableFile::run(const QString& statement)
{
    // False means that the file was busy and nothing was done; a skipped statement would leave the
    // file incomplete, so it ends in an error.
    if (!session_->tryRun({statement}))
        throw Error(QString("資料檔正被使用中:%1").arg(statement));
}

} // namespace kesta
