#pragma once

#include "platform/db/condition.h"
#include "platform/db/row.h"

namespace kesta {

/// A question to the database, built step by step; each step returns a new query.
///
///     from(chargei).lookUp({ctm.ctmname}, ctm.ctmno == chargei.ctmno).orderBy({chargei.exdate})
///
/// The rows carry the first table's row id, which also ends every order, and can be written back to that table.
/// A table may stand in a query only once.
class Query {
public:
    struct Parts;

    explicit Query(const Table& table);
    explicit Query(Parts parts);

    /// Only these columns of the first table, instead of all.
    Query select(Columns columns) const;
    /// Only these columns, of whichever of its tables, in this order; the other tables stay for conditions and orders.
    Query only(Columns columns) const;
    /// The rows give the text column cut to that many Big5 bytes, a character never split, as a column of that width
    /// stores it. Conditions and orders still see the whole text.
    Query cut(const Column& column, int width) const;
    /// Adds columns to the result: those of a joined table, or free ones, which come empty.
    Query with(const Columns& columns) const;
    Query join(const Table& table, const Condition& on) const;
    /// A row without a partner reads the other table's columns as empty, in conditions and orders too.
    Query leftJoin(const Table& table, const Condition& on) const;
    /// Adds columns of the first matching row of another table, empty when there is none. Unlike a join it never
    /// repeats a row when a code stands twice. Conditions and orders may name any column of that table. The first is
    /// the first in `order`, as the row id ends it: `{descending(mindata.tradedate)}` takes the newest.
    Query lookUp(const Columns& columns, const Condition& on, Order order = {}) const;
    /// Several calls must all hold.
    Query where(const Condition& condition) const;
    /// Replaces the order.
    Query orderBy(Order order) const;
    Query limit(qint64 count) const;
    Query offset(qint64 count) const;

    /// One row for each distinct key, in key order unless ordered otherwise, holding the keys and the added-up `sums`.
    /// `count`, a free column, receives the size of the group.
    Query groupBy(Columns keys, Columns sums = {}, ColumnRef count = {}) const;

    /// The whole order backwards, row id included.
    Query reversed() const;
    /// The rows that follow `row` in this query's order, judged by its values as read, so it need not exist any more.
    /// To step back, reverse first.
    Query after(const Row& row) const;

    const Table& table() const;
    /// Whether the table stands in the query, first or joined.
    bool stands(const Table& table) const;
    const Order& order() const;
    /// The shape of the rows it gives.
    std::shared_ptr<const Shape> shape() const;
    const Parts& parts() const { return *parts_; }

private:
    std::shared_ptr<const Parts> parts_;
};

inline Query from(const Table& table)
{
    return Query(table);
}

} // namespace kesta
