/*
 * Carries out the writes of one database transaction: single rows saved or inserted, and updates
 * and deletes by condition. Values become assignments in stored form, then SQL, which goes to the
 * connection inside `writing` so that a failure can name its table. Inserts share a plan for each
 * table, held by the connection, which gains columns as rows need them and has its text written
 * anew when it does. A transaction that ends without a successful commit is rolled back by its
 * destructor.
 */
#include "platform/db/database.h"

#include "platform/db/engine/connection.h"
#include "platform/db/engine/sql_writer.h"

namespace kesta {

namespace {

/// Runs a write, and lets any failure say which table it was meant for.
template <class Write>
auto writing(const Table* table, Write write)
{
    try {
        return write();
    } catch (const Cancelled&) {
        // Cancelled and WriteError leave unchanged, ahead of the general handler, so an error that
        // already has its own words, like the one from `tableOf`, is not wrapped again.
        throw;
    } catch (const WriteError&) {
        throw;
    } catch (const Error& error) {
        throw writeFailure(table, error);
    }
}

const Table& tableOf(const Row& row)
{
    if (!row.shape()->table())
        throw WriteError("這筆資料不屬於任何資料表,無法寫入", nullptr);
    return *row.shape()->table();
}

/// What a write of the row sends: the columns of its table that are not empty or, once it is stored, that changed.
std::vector<Assignment> assignmentsOf(const Row& row, bool asNew)
{
    const Table* table = row.shape()->table();
    std::vector<Assignment> assignments;
    assignments.reserve(row.columns().size());
    int index = 0;
    for (const ColumnRef column : row.columns()) {
        const Value& value = row.value(index);
        // Columns of other tables in the row are passed over. A new row leaves out its empty
        // values, but a stored one sends a column that was changed to empty, or clearing a field
        // would never reach the database.
        if (column->table() == table && (asNew ? !value.isEmpty() : row.isChanged(index)))
            assignments.push_back({column, column->stored(value)});
        ++index;
    }
    return assignments;
}

// Writes the INSERT text from the `named` flags: the named columns in table order, then the hidden
// keys. `insertSql` and `bindNewRow` supply values in this same order, so the three have to change
// together. With columns A, B and C, where A and C are named and A is keyed, the placeholders are
// 1 for A, 2 for C and 3 for the key of A.
void writeInsert(const Dialect& dialect, const Table& table, InsertPlan& plan)
{
    QStringList names;
    QStringList marks;
    plan.keyed.clear();
    plan.positions.clear();
    for (const ColumnRef column : table.columns()) {
        if (!plan.named[column->position()])
            continue;
        plan.positions.push_back(column->position());
        names << quotedName(column->name());
        marks << dialect.placeholder(int(names.size()));
        if (dialect.hasKeyColumn(*column))
            plan.keyed.push_back(column->position());
    }
    for (const int position : plan.keyed) {
        names << keyColumnOf(*table.columns()[position]);
        // Texts that need no key are bound with an empty one, which `nullif` turns into null in
        // the key column.
        marks << QString("nullif(%1, '')").arg(dialect.placeholder(int(names.size())));
    }
    // A copy that the insert keeps itself looks up the row's code, the value bound for it or the column's empty one.
    for (const KeptCopy& copy : table.keptCopies()) {
        // The lookup refers to the code's existing placeholder, whose number is one more than the
        // count of named columns before it. With flags 1, 0, 1, 1 and the code at position 3, two
        // are named before it, so it is placeholder 3.
        const int code = copy.key->position();
        const QString value = dialect.copyOfWrittenCode(
            table, copy,
            plan.named[code]
                ? dialect.placeholder(int(std::count(plan.named.begin(), plan.named.begin() + code, true)) + 1)
                : dialect.emptyLiteral(*copy.key));
        // A copy adds a column to the text but no bound value, which is why `insert` counts only
        // the positions and the keys.
        if (!value.isEmpty()) {
            names << quotedName(copy.column());
            marks << value;
        }
    }
    plan.text = QString("INSERT INTO %1 (%2) VALUES (%3)").arg(dialect.nameOf(table), names.join(','), marks.join(','));
    // Both belong to the former text. Clearing `bound` makes `planForNew` work out `places` and
    // `unnamed` again before the next row is bound.
    plan.engineText.clear();
    plan.bound.reset();
}

using Positions = QVarLengthArray<int, 32>;

/// As `Value::isEmpty`, without a call for the usual texts and numbers: an insert asks it of each column of each row.
bool isEmptyValue(const Value& value)
{
    if (value.is<QString>()) {
        const QString& text = value.as<QString>();
        // A text that starts with anything but a space is settled here as not empty. One that
        // starts with a space may be all blanks, so it goes to the full test.
        return text.isEmpty() || (text.front() == u' ' && value.isEmpty());
    }
    if (value.is<Decimal>())
        return value.as<Decimal>().isZero();
    return value.isEmpty();
}

/// The table's plan, grown to name the columns at these positions.
const InsertPlan& planFor(Connection& connection, const Table& table, const Positions& given)
{
    InsertPlan& plan = connection.insertPlanOf(table);
    bool grown = !plan.shape;
    if (grown) {
        // Another program's columns may have no defaults. A statement names at least one column.
        plan = {table.shape(), std::vector<bool>(table.columns().size(), connection.isLinked(table.container()))};
        plan.named.front() = true;
    }
    for (const int position : given) {
        // With `std::vector<bool>`, `auto` is a proxy that refers to the flag in the plan, so the
        // assignment below sets it there. Declared as `bool` it would be a copy, and the column
        // would never be named.
        auto named = plan.named[std::size_t(position)];
        grown = grown || !named;
        named = true;
    }
    // Without a new column the text stays as it is, so the usual insert writes no SQL.
    if (grown)
        writeInsert(connection.dialect(), table, plan);
    return plan;
}

/// The insert of the plan, with the assignments' values and the hidden keys of its texts.
Sql insertSql(Connection& connection, const Table& table, const std::vector<Assignment>& assignments)
{
    Positions positions;
    for (const Assignment& assignment : assignments)
        positions.push_back(assignment.column->position());
    const InsertPlan& plan = planFor(connection, table, positions);
    // Indexed by table position. Null marks a column that the plan names for the sake of other
    // rows but that has no value here; it gets the column's empty value. The pointers lead into
    // `assignments`.
    std::vector<const Value*> given(plan.named.size());
    for (const Assignment& assignment : assignments)
        given[assignment.column->position()] = &assignment.value;

    Sql sql{plan.text, {}};
    sql.values.reserve(assignments.size() + plan.keyed.size());
    for (std::size_t position = 0; position < given.size(); ++position) {
        if (plan.named[position])
            sql.values.push_back(given[position] ? *given[position] : table.columns()[position]->emptyValue());
    }
    for (const int position : plan.keyed) {
        // Only a text beyond ASCII has a key worked out. The others still add an empty one,
        // because each keyed column has its placeholder.
        const bool needsKey = given[position] && !isAscii(given[position]->as<QString>());
        sql.values.emplace_back(needsKey ? storedSortKey(given[position]->as<QString>()) : QString());
    }
    return sql;
}

/// The table's plan for a new row, bound to the row's shape: grown, and bound again, only where the row has a value
/// in a column that the plan leaves unnamed or has another shape than the rows before it.
InsertPlan& planForNew(Connection& connection, const Table& table, const Row& row)
{
    InsertPlan& plan = connection.insertPlanOf(table);
    // Shapes are compared by pointer, so rows with equal columns but separate shape objects take
    // the longer way whenever they alternate.
    if (plan.bound && plan.bound == row.shape() &&
        std::ranges::none_of(plan.unnamed, [&row](int at) { return !isEmptyValue(row.value(at)); }))
        return plan;
    Positions positions;
    int index = 0;
    for (const ColumnRef column : row.columns()) {
        if (column->table() == &table && !isEmptyValue(row.value(index)))
            positions.push_back(column->position());
        ++index;
    }
    planFor(connection, table, positions);
    const Shape& shape = *row.shape();
    // Set after `planFor`, which clears it whenever it writes the text anew.
    plan.bound = row.shape();
    plan.places.clear();
    // For each named column, its index in the row, or a negative one where the row lacks it. If
    // the plan names positions 0, 2 and 3 and the row holds the columns at 0 and 3, the places are
    // 0, a negative number and 1.
    for (const int position : plan.positions)
        plan.places.push_back(shape.indexOf(*table.columns()[std::size_t(position)]));
    plan.unnamed.clear();
    index = 0;
    for (const ColumnRef column : row.columns()) {
        // These are indexes into the row, not table positions, since the quick test at the top
        // reads the next row's values with them.
        if (column->table() == &table && !plan.named[std::size_t(column->position())])
            plan.unnamed.push_back(index);
        ++index;
    }
    return plan;
}

/// A new row as its plan binds it.
struct NewRow {
    // Holds references only, so it is good no longer than the row, and only while the plan does
    // not grow.
    const Table& table;
    const InsertPlan& plan;
    const Row& row;
};

// Supplies the empty value by the column's type, so that the usual blank column needs no `Value`
// made for it.
void bindEmpty(const Column& column, Binding& binding)
{
    static const QString none;
    switch (column.type()) {
    case ColumnType::Text:
    case ColumnType::Memo:
        binding.text(none);
        break;
    case ColumnType::Number:
    case ColumnType::Integer:
        binding.number(Decimal());
        break;
    case ColumnType::Date:
        binding.date(Date());
        break;
    case ColumnType::Flag:
        binding.flag(false);
        break;
    }
}

/// The hidden key of a stored text: none for plain ASCII, which sorts as it stands.
QString keyOf(const QString& stored, bool ascii)
{
    return ascii ? QString() : storedSortKey(stored);
}

/// Writes the stored value of each column that the plan names, as `insertSql` lists them of the row's assignments, and
/// then the hidden keys of its texts. A text stored as it stands is written without a copy of its own.
void bindNewRow(const void* bound, Binding& binding)
{
    // The pointer has lost its type on the way through the connection; it must be the `NewRow`
    // that `insert` passes along with this function.
    const auto& [table, plan, row] = *static_cast<const NewRow*>(bound);
    // Keys are gathered here and bound after the last column, where the text has their
    // placeholders. Each keyed column must add exactly one, even an empty one, or the keys after
    // it would land in the wrong columns.
    QVarLengthArray<QString, 8> keys;
    auto key = plan.keyed.begin();
    for (std::size_t named = 0; named < plan.positions.size(); ++named) {
        const int position = plan.positions[named];
        const Column& column = *table.columns()[std::size_t(position)];
        // `plan.keyed` lists some of `plan.positions` in the same order, so one iterator moving
        // alongside is enough to find the keyed ones.
        const bool keyed = key != plan.keyed.end() && *key == position;
        if (keyed)
            ++key;
        const int at = plan.places[named];
        const Value* value = at < 0 ? nullptr : &row.value(at);
        if (!value || isEmptyValue(*value)) {
            bindEmpty(column, binding);
            if (keyed)
                keys.emplace_back();
            continue;
        }
        // A value of its own column's type, as nearly all are, goes straight to its kind of binding.
        bool ascii = false;
        if (column.isText() && value->is<QString>() && column.storesAsItStands(value->as<QString>(), ascii)) {
            binding.text(value->as<QString>());
            if (keyed)
                keys.push_back(keyOf(value->as<QString>(), ascii));
            continue;
        }
        // This branch and the one for dates add no key, which relies on `hasKeyColumn` holding for
        // text columns only.
        if (column.isNumber() && value->is<Decimal>()) {
            binding.number(column.storedNumber(value->as<Decimal>()));
            continue;
        }
        if (column.type() == ColumnType::Date && value->is<Date>()) {
            binding.date(value->as<Date>());
            continue;
        }
        // What is left has another type than its column, or is a text that the column stores in a
        // changed form. The key is made from the stored form, so that it agrees with what the
        // column holds.
        const Value stored = column.stored(*value);
        binding.value(stored);
        if (keyed)
            keys.push_back(keyOf(stored.as<QString>(), isAscii(stored.as<QString>())));
    }
    for (const QString& hidden : keys)
        binding.text(hidden);
}

RowId insertInto(Connection& connection, const Table& table, const std::vector<Assignment>& assignments)
{
    return connection.insert(table, insertSql(connection, table, assignments));
}

[[noreturn]] void throwGone(const Table& table)
{
    throw ConflictError(QString("資料表 %1 的這筆資料已被其他使用者刪除").arg(table.name()), &table);
}

/// Under the writer lock nothing can change between this look and the write.
void checkUntouched(const Reader& reader, const Row& row, const std::vector<Assignment>& assignments)
{
    const Table& table = tableOf(row);
    Columns columns;
    // Only the columns about to be written are compared, so another user's change to a different
    // column does not stand in the way. Without assignments, the query still shows whether the row
    // exists.
    std::ranges::transform(assignments, std::back_inserter(columns), &Assignment::column);
    const auto stored = reader.first(from(table).select(columns).where(hasRowId(row.id())));
    if (!stored)
        throwGone(table);
    for (const ColumnRef column : columns) {
        // Compared with the value the row had when it was read, not with the new one it is about
        // to send.
        if (stored->value(*column) != row.original(*column))
            throw ConflictError(QString("欄位 %1 已被其他使用者修改").arg(column->fullName()), &table);
    }
}

} // namespace

Transaction::Transaction(Database& database) : Transaction(database, QString()) {}

Transaction::Transaction(Database& database, const QString& kind) : Reader(database.connection())
{
    // No table is concerned yet, so a failure to begin is reported without one.
    writing(nullptr, [&] { connection_->begin(Access::Write, kind); });
}

Transaction::~Transaction()
{
    // Still open here means that `commit` was not called or that it threw.
    if (open_)
        connection_->rollBack();
}

Connection& Transaction::writer() const
{
    // Writes take their connection from here, so one that comes after the commit throws instead of
    // running outside the transaction.
    if (!open_)
        throw Error("交易已經結束");
    return *connection_;
}

void Transaction::save(Row& row, OnConflict mode)
{
    save(row, mode, true);
}

void Transaction::save(Row& row, OnConflict mode, bool answered)
{
    const Table& table = tableOf(row);
    connection_->wrote(&table);
    writing(&table, [&] {
        const std::vector<Assignment> assignments = assignmentsOf(row, row.isNew());
        RowId id = row.id();
        if (row.isNew()) {
            id = insertInto(writer(), table, assignments);
        } else {
            // With `Fail`, the columns are compared before the write. With nothing to write, no
            // update would find out that the row is gone, so the look is made in the other mode
            // too.
            if (mode == OnConflict::Fail || assignments.empty())
                checkUntouched(*this, row, assignments);
            if (!assignments.empty()) {
                Sql sql = updateSql(connection_->dialect(), table, assignments, hasRowId(id));
                // The answered write is given the means to report a deleted row. The unanswered
                // one is not, so a row that has vanished raises no conflict here.
                if (answered)
                    writer().writeRow(table, sql, [&table] { throwGone(table); });
                else
                    writer().writeUnanswered(table, sql);
            }
        }
        // The row takes over the stored form of what was sent, which may differ from what was put
        // in. This comes after the write, so a failed one leaves the row with its own values and
        // still new or changed.
        for (const Assignment& assignment : assignments)
            row.set(*assignment.column, assignment.value);
        row.markStored(id);
    });
}

void Transaction::save(Rows& rows, OnConflict mode)
{
    // Removed rows go first, so that a new row may reuse the unique key of one of them. The list
    // is forgotten only once all are deleted, and a second save then does not delete them again.
    for (const Row& row : rows.removed())
        remove(row);
    rows.forgetRemoved();
    for (Row& row : rows) {
        if (row.isNew() || row.isChanged())
            save(row, mode);
    }
}

void Transaction::saveRead(Rows& rows)
{
    for (const Row& row : rows.removed())
        remove(row);
    rows.forgetRemoved();
    for (Row& row : rows) {
        // Unlike `save`, updates overwrite without comparing and go unanswered. New rows are still
        // inserted through `insertInto`, because they need their row id.
        if (row.isNew() || row.isChanged())
            save(row, OnConflict::Overwrite, false);
    }
}

void Transaction::insert(const Row& row)
{
    const Table& table = tableOf(row);
    connection_->wrote(&table);
    writing(&table, [&] {
        Connection& connection = writer();
        // Nothing is read back and the row is not marked as stored: it stays new and has no id, so
        // saving it later would insert it a second time.
        const InsertPlan& plan = planForNew(connection, table, row);
        const NewRow bound{table, plan, row};
        connection.insertRowUnanswered(table,
                                       {plan.text, int(plan.positions.size() + plan.keyed.size()), bindNewRow, &bound});
    });
}

void Transaction::remove(const Row& row)
{
    // A new row has nothing in the database to delete.
    if (!row.isNew())
        remove(tableOf(row), hasRowId(row.id()));
}

namespace {

std::vector<Assignment> storedAssignments(const Table& table, const std::vector<Assignment>& assignments)
{
    std::vector<Assignment> stored;
    for (const auto& [column, value, plus] : assignments) {
        if (column->table() != &table)
            throw Error(QString("欄位 %1 不屬於這個資料表").arg(column->fullName()));
        // The sum is worked out inside the one UPDATE, so the added column has to be a number of
        // the same table.
        if (plus && (plus->table() != &table || !column->isNumber() || !plus->isNumber()))
            throw Error(QString("欄位 %1 只能加上同一資料表的數字欄位").arg(column->fullName()));
        // A later assignment replaces an earlier one, since an UPDATE may not set a column twice:
        // A=1, B=2, A=3 becomes B=2, A=3.
        std::erase_if(stored, [same = column](const Assignment& earlier) { return earlier.column.is(*same); });
        stored.push_back({column, column->stored(value), plus});
    }
    return stored;
}

} // namespace

qint64 Transaction::update(const Table& table, const std::vector<Assignment>& assignments, const Condition& where)
{
    // An UPDATE with nothing to set is not valid SQL, so the matching rows are counted instead and
    // the caller still learns how many there are.
    if (assignments.empty())
        return count(from(table).where(where));
    connection_->wrote(&table);
    return writing(&table, [&] {
        return writer().write(table,
                              updateSql(connection_->dialect(), table, storedAssignments(table, assignments), where));
    });
}

bool Transaction::updateAhead(const QString& key, const QString& what, const Table& table,
                              const std::vector<Assignment>& assignments, const Condition& where,
                              const std::vector<Assignment>& undo, const Condition& undoWhere)
{
    // False means that nothing was sent. A write without an undo is not sent ahead either, as
    // there would be no way to take it back.
    if (assignments.empty() || undo.empty() || !answersOverTheWire())
        return false;
    const Dialect& dialect = connection_->dialect();
    // Mostly taken, it is written only where it is wanted.
    auto undone = [&dialect, &table, undo = storedAssignments(table, undo), undoWhere] {
        return updateSql(dialect, table, undo, undoWhere);
    };
    const bool sent = writing(&table, [&] {
        return writer().writeAhead(key, what, table,
                                   updateSql(dialect, table, storedAssignments(table, assignments), where),
                                   std::move(undone));
    });
    if (sent)
        connection_->wrote(&table);
    return sent;
}

qint64 Transaction::takeUpdate(const QString& key, const QString& what, const Table& table,
                               const std::vector<Assignment>& assignments, const Condition& where)
{
    if (assignments.empty())
        return count(from(table).where(where));
    // The optional is tested, not the number: a write sent ahead that reached 0 rows is still an
    // answer and is not repeated. Only where there is none does the update run now.
    if (const std::optional<qint64> reached = writing(&table, [&] { return writer().takeWriteAhead(key, what); }))
        return *reached;
    return update(table, assignments, where);
}

void Transaction::updateUncounted(const Table& table, const std::vector<Assignment>& assignments,
                                  const Condition& where)
{
    if (assignments.empty())
        return;
    connection_->wrote(&table);
    writing(&table, [&] {
        writer().writeUnanswered(
            table, updateSql(connection_->dialect(), table, storedAssignments(table, assignments), where));
    });
}

Rows Transaction::updateReturning(const Table& table, const std::vector<Assignment>& assignments,
                                  const Condition& where, const Columns& returned)
{
    // This query is not run; it only yields the shape for the rows to come.
    Rows reached(from(table).select(returned).shape());
    updateReturning(table, assignments, where, returned, reached, true);
    return reached;
}

void Transaction::updateReturningAfterwards(const Table& table, const std::vector<Assignment>& assignments,
                                            const Condition& where, const Columns& returned, Rows& reached)
{
    reached = Rows(from(table).select(returned).shape());
    updateReturning(table, assignments, where, returned, reached, false);
}

void Transaction::updateReturning(const Table& table, const std::vector<Assignment>& assignments,
                                  const Condition& where, const Columns& returned, Rows& reached, bool now)
{
    const auto shape = reached.shape();
    if (assignments.empty()) {
        // With nothing to set, the matching rows are read as they stand, at once in both modes.
        reached = rows(from(table).where(where).select(returned));
        return;
    }
    Sql sql = updateSql(connection_->dialect(), table, storedAssignments(table, assignments), where);
    QStringList fields;
    for (const ColumnRef& column : shape->columns()) {
        if (column->table() != &table)
            throw Error(QString("欄位 %1 不屬於這個資料表").arg(column->fullName()));
        fields << quotedName(table.name()) + u'.' + quotedName(column->name());
    }
    // The row id follows the columns, and `rowAt` reads the fields in this order from index 0.
    fields << quotedName(table.name()) + u'.' + connection_->dialect().rowId();
    sql.text += " RETURNING " + fields.join(", ");
    connection_->wrote(&table);
    writing(&table, [&] {
        // `reached` is held by reference and the shape by value. Where rows arrive after this
        // method has returned, the caller's `reached` must still be in place to take them.
        const auto add = [&reached, shape](const Fields& values) {
            int field = 0;
            reached.add(rowAt(values, shape, field));
        };
        if (now)
            writer().writeReturning(table, sql, add);
        else
            writer().writeReturningAfterwards(table, sql, add);
    });
}

qint64 Transaction::remove(const Table& table, const Condition& where)
{
    connection_->wrote(&table);
    return writing(&table, [&] { return writer().write(table, deleteSql(connection_->dialect(), table, where)); });
}

void Transaction::commit()
{
    // `open_` is cleared only after the commit succeeds, so a failed one is rolled back by the
    // destructor.
    writing(nullptr, [this] { writer().commit(); });
    open_ = false;
}

} // namespace kesta
