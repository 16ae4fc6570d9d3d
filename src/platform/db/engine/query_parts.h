#pragma once

// The insides of conditions and queries, for the data engine alone.

#include "platform/db/query.h"

#include <map>
#include <optional>

namespace kesta {

namespace predicate {

struct Never {};
struct Not {
    Condition condition;
};
struct Both {
    Condition a, b;
};
struct Either {
    Condition a, b;
};
struct AgainstValue {
    ColumnRef column;
    Relation relation;
    Value value;
};
struct AgainstColumn {
    ColumnRef column;
    Relation relation;
    ColumnRef other;
};
struct AgainstRowId {
    Relation relation;
    RowId id;
};
struct AmongRowIds {
    /// Sorted, and never empty.
    std::vector<RowId> ids;
};
struct StartsWith {
    ColumnRef column;
    QString beginning;
};
struct Contains {
    ColumnRef column;
    QString part;
};
struct Like {
    ColumnRef column;
    QString pattern;
};
struct LeadingNumber {
    ColumnRef column;
    Relation relation;
    Decimal number;
};
struct HasLength {
    ColumnRef column;
    int length;
};
struct AmongValues {
    ColumnRef column;
    /// Sorted, and never empty.
    std::vector<Value> values;
};
struct AmongRows {
    ColumnRef column;
    Query query;
};
struct AnyRow {
    Query query;
};
struct MonthBetween {
    ColumnRef column;
    int from, to;
};
struct FirstOfEach {
    Columns keys;
    Condition among;
};

} // namespace predicate

struct Condition::Node {
    std::variant<predicate::Never, predicate::Not, predicate::Both, predicate::Either, predicate::AgainstValue,
                 predicate::AgainstColumn, predicate::AgainstRowId, predicate::AmongRowIds, predicate::StartsWith,
                 predicate::Contains, predicate::Like, predicate::LeadingNumber, predicate::HasLength,
                 predicate::AmongValues, predicate::AmongRows, predicate::AnyRow, predicate::MonthBetween,
                 predicate::FirstOfEach>
        predicate;
};

Condition compareRowId(Relation relation, RowId id);

struct Join {
    enum class Kind { Inner, Left, FirstMatch };

    const Table* table;
    Kind kind;
    Condition on;
    /// Of a first match: the order in which its rows are taken, the row id ending it.
    Order order = {};
};

struct Grouping {
    Columns keys;
    Columns sums;
    ColumnRef count;
};

/// The rows that follow a given one in an order.
struct Following {
    /// All of them.
    Condition condition;
    /// The same rows in consecutive stretches, each of which is one range of the order's index: those that differ from
    /// the given row only in the row id, then those that differ in the last key, and so on to the first key.
    std::vector<Condition> stretches;
    /// Where every key of the order goes the way of the row id: the keys with the given row's values, to be compared
    /// with the given row's id after them as one row, which an engine that compares rows seeks as one range of the
    /// order's index. Empty where the keys go both ways, and in a grouping.
    std::vector<std::pair<ColumnRef, Value>> keys;
    RowId id = 0;
};

struct Query::Parts {
    const Table* table = nullptr;
    std::shared_ptr<const Shape> shape;
    std::vector<Join> joins;
    Condition where;
    Order order;
    /// Whether the keys that end every order (the row id, or the keys of the groups) descend.
    bool backwards = false;
    std::optional<qint64> limit;
    qint64 offset = 0;
    std::optional<Grouping> grouping;
    Following following;
    /// The text columns that the rows give cut, with their widths.
    std::map<const Column*, int> cuts;

    /// The order as it is applied, without the row id.
    Order fullOrder() const;
};

} // namespace kesta
