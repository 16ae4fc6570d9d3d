/*
 * Builds database queries as immutable values: a query holds its parts behind a shared pointer to
 * const, and a changing method copies them, alters the copy and wraps it in a new query. Copies of
 * a query are therefore cheap, and a query derived from another leaves that one untouched.
 * Continuing after a given row is the involved case: the order, completed with tie-breakers, is
 * turned into conditions that select what comes behind the row. These depend on the order of that
 * moment, so methods that change order or grouping first fold them into the plain condition.
 */
#include "platform/db/query.h"

#include "platform/core/error.h"
#include "platform/db/engine/query_parts.h"

namespace kesta {

namespace {

// The base table counts as well as those already joined, so joining a table to itself throws too.
Query joined(Query::Parts parts, Join join)
{
    if (join.table == parts.table || std::ranges::count(parts.joins, join.table, &Join::table) > 0)
        throw Error(QString("資料表 %1 在同一個查詢中出現兩次").arg(join.table->name()));
    parts.joins.push_back(std::move(join));
    return Query(std::move(parts));
}

/// For a change of the order: the rows chosen by `after` stay chosen, but no longer come stretch by stretch.
Query::Parts withoutStretches(Query::Parts parts)
{
    // The exchange leaves `following` empty, so its condition is added to `where` just once,
    // however often the order changes afterwards.
    parts.where = parts.where && std::exchange(parts.following, {}).condition;
    return parts;
}

// Splits the rows behind `row` into stretches by the first key in which they differ. With A
// descending and B ascending, and a row of A = 5, B = 2, they are, after the reversal: A = 5 and B
// = 2 with a greater id; A = 5 and B > 2; A < 5.
Following following(const Query::Parts& parts, const Row& row)
{
    const Order order = parts.fullOrder();
    // A row that is not new is placed by its original values, so a changed field does not move the
    // point of continuation.
    const auto valueOf = [&](const Column& column) { return row.isNew() ? row.value(column) : row.original(column); };
    Following result{Condition::never(), {}};
    Condition sameSoFar;
    bool oneWay = !parts.grouping;
    for (const SortKey& key : order) {
        const Value value = valueOf(*key.column);
        result.stretches.push_back(sameSoFar && (key.descending ? *key.column < value : *key.column > value));
        sameSoFar = sameSoFar && *key.column == value;
        // One descending key among ascending ones is enough to clear this; the id runs by
        // `backwards`, so the keys must agree with that too.
        oneWay = oneWay && key.descending == parts.backwards;
        result.keys.emplace_back(key.column, value);
    }
    // The id decides between rows equal in all keys. Groups need none, as `fullOrder` has ended
    // their order with the grouping keys.
    if (!parts.grouping)
        result.stretches.push_back(sameSoFar &&
                                   compareRowId(parts.backwards ? Relation::Less : Relation::Greater, row.id()));
    // They were built from the first key inwards, but the rows nearest to `row` share the most
    // keys and come first in the order.
    std::ranges::reverse(result.stretches);
    if (oneWay)
        result.id = row.id();
    else
        result.keys.clear();

    for (const Condition& stretch : result.stretches)
        result.condition = result.condition || stretch;
    if (!order.empty()) { // says nothing new, but shows the engine where to enter the index
        const Column& first = *order.front().column;
        const Value value = valueOf(first);
        // In the example this adds A <= 5, which each stretch already implies.
        result.condition = (order.front().descending ? first <= value : first >= value) && result.condition;
    }
    return result;
}

} // namespace

Order Query::Parts::fullOrder() const
{
    Order result;
    // A free column is empty throughout, and a group has only the columns of the result.
    std::ranges::copy_if(order, std::back_inserter(result), [this](const SortKey& key) {
        if (!grouping)
            return key.column->table() != nullptr;
        // Keys that the grouped result does not contain are dropped here, not refused.
        return grouping->count.is(*key.column) || (key.column->table() && shape->indexOf(*key.column) >= 0);
    });
    if (grouping) {
        // The grouping keys tell any two groups apart, so they settle ties. One that is already in
        // the order is repeated without effect.
        for (const ColumnRef key : grouping->keys)
            result.emplace_back(key, backwards);
    }
    return result;
}

Query::Query(const Table& table) : Query(Parts{.table = &table, .shape = table.shape()}) {}

Query::Query(Parts parts) : parts_(std::make_shared<const Parts>(std::move(parts))) {}

// Replaces the columns of the query's own table only: those that joins or lookups brought into the
// shape are appended again behind the new ones.
Query Query::select(Columns columns) const
{
    Parts parts = *parts_;
    std::ranges::copy_if(parts.shape->columns(), std::back_inserter(columns),
                         [&](ColumnRef column) { return column->table() != parts.table; });
    parts.shape = std::make_shared<const Shape>(parts.shape->table(), std::move(columns));
    return Query(std::move(parts));
}

// Unlike `select`, drops the columns of joined tables as well, unless they are given.
Query Query::only(Columns columns) const
{
    Parts parts = *parts_;
    parts.shape = std::make_shared<const Shape>(parts.shape->table(), std::move(columns));
    return Query(std::move(parts));
}

Query Query::cut(const Column& column, int width) const
{
    Parts parts = *parts_;
    parts.cuts[&column] = width;
    return Query(std::move(parts));
}

Query Query::with(const Columns& columns) const
{
    Parts parts = *parts_;
    parts.shape = parts.shape->with(columns);
    return Query(std::move(parts));
}

Query Query::join(const Table& table, const Condition& on) const
{
    return joined(*parts_, {&table, Join::Kind::Inner, on});
}

Query Query::leftJoin(const Table& table, const Condition& on) const
{
    return joined(*parts_, {&table, Join::Kind::Left, on});
}

// The first column determines the table looked up, so the list must not be empty or begin with a
// free column. Unlike the other joins, this one adds its columns to the shape itself.
Query Query::lookUp(const Columns& columns, const Condition& on, Order order) const
{
    if (columns.empty() || !columns.front()->table())
        throw Error(QString("資料表 %1 的查詢沒有指明要對照的欄位").arg(table().name()));
    const Table* looked = columns.front()->table();
    for (const SortKey& key : order) {
        if (key.column->table() != looked)
            throw Error(QString("欄位 %1 不在對照的資料表 %2 中").arg(key.column->fullName(), looked->name()));
    }
    return joined(*parts_, {looked, Join::Kind::FirstMatch, on, std::move(order)}).with(columns);
}

bool Query::stands(const Table& table) const
{
    return &table == parts_->table || std::ranges::count(parts_->joins, &table, &Join::table) > 0;
}

Query Query::where(const Condition& condition) const
{
    Parts parts = *parts_;
    parts.where = parts.where && condition;
    return Query(std::move(parts));
}

Query Query::orderBy(Order order) const
{
    Parts parts = withoutStretches(*parts_);
    parts.order = std::move(order);
    // An earlier reversal belonged to the old order; ties go by ascending id again.
    parts.backwards = false;
    return Query(std::move(parts));
}

Query Query::limit(qint64 count) const
{
    Parts parts = *parts_;
    // A negative count becomes 0.
    parts.limit = std::max<qint64>(count, 0);
    return Query(std::move(parts));
}

Query Query::offset(qint64 count) const
{
    Parts parts = *parts_;
    parts.offset = std::max<qint64>(count, 0);
    return Query(std::move(parts));
}

// The result's columns are the keys, then the sums, then the count if there is one; its shape
// belongs to no table. An order set before stays, and `fullOrder` leaves out what no longer fits.
Query Query::groupBy(Columns keys, Columns sums, ColumnRef count) const
{
    Parts parts = withoutStretches(*parts_);
    Columns columns = keys;
    columns.insert(columns.end(), sums.begin(), sums.end());
    if (count)
        columns.push_back(count);
    parts.shape = std::make_shared<const Shape>(nullptr, std::move(columns));
    parts.grouping = Grouping{std::move(keys), std::move(sums), count};
    return Query(std::move(parts));
}

Query Query::reversed() const
{
    Parts parts = withoutStretches(*parts_);
    for (SortKey& key : parts.order)
        key.descending = !key.descending;
    // Turns the tie-breakers too, which are not in `order`; without it rows with equal keys would
    // keep their sequence.
    parts.backwards = !parts.backwards;
    return Query(std::move(parts));
}

Query Query::after(const Row& row) const
{
    // Where the query already continued after another row, that condition stays in force beside
    // the new one.
    Parts parts = withoutStretches(*parts_);
    parts.following = following(parts, row);
    return Query(std::move(parts));
}

const Table& Query::table() const
{
    return *parts_->table;
}

// The order as it was given, without the tie-breakers that `fullOrder` adds for groups.
const Order& Query::order() const
{
    return parts_->order;
}

std::shared_ptr<const Shape> Query::shape() const
{
    return parts_->shape;
}

} // namespace kesta
