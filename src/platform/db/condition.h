#pragma once

#include "platform/db/column.h"

#include <memory>

namespace kesta {

class Query;
class Row;

enum class Relation { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual };

/// A test of a row, written as an expression over columns: `chargei.clsmark != 1 && chargei.ctmno == code`.
/// It means the same in SQL and in memory. The default one lets every row pass.
class Condition {
public:
    struct Node;

    Condition() = default;
    explicit Condition(std::shared_ptr<const Node> node) : node_(std::move(node)) {}
    static Condition never();

    bool matches(const Row& row) const;
    const Node* node() const { return node_.get(); }

private:
    std::shared_ptr<const Node> node_;
};

Condition operator&&(const Condition& a, const Condition& b);
Condition operator||(const Condition& a, const Condition& b);
Condition operator!(const Condition& condition);

// Texts are compared whole, case-sensitively, without trailing blanks and in Big5 order.
Condition operator==(const Column& column, const Value& value);
Condition operator!=(const Column& column, const Value& value);
Condition operator<(const Column& column, const Value& value);
Condition operator<=(const Column& column, const Value& value);
Condition operator>(const Column& column, const Value& value);
Condition operator>=(const Column& column, const Value& value);
Condition operator==(const Column& a, const Column& b);
Condition operator!=(const Column& a, const Column& b);
Condition operator<(const Column& a, const Column& b);
Condition operator<=(const Column& a, const Column& b);
Condition operator>(const Column& a, const Column& b);
Condition operator>=(const Column& a, const Column& b);

/// Both ends included.
Condition between(const Column& column, const Value& from, const Value& to);
Condition isEmpty(const Column& column);
Condition startsWith(const Column& column, const QString& beginning);
Condition contains(const Column& column, const QString& part);
/// The whole text fits a pattern in which "%" stands for any run of characters and "_" for any one.
Condition isLike(const Column& column, const QString& pattern);
/// Compares the number that a text begins with: "170cm" is 170, "abc" is 0.
Condition leadingNumberIs(const Column& column, Relation relation, Decimal number);
/// Counts characters, not bytes.
Condition hasLength(const Column& column, int length);
Condition oneOf(const Column& column, std::vector<Value> values);
/// Among the values of the one column that the query selects. Not for rows in memory.
Condition oneOf(const Column& column, const Query& query);
/// Whether the query finds any row at all. Not for rows in memory.
Condition anyRowOf(const Query& query);
/// The month of a date, 1 to 12, lies between the two; never true of the empty date.
Condition monthBetween(const DateColumn& column, int from, int to);
/// `column == value`, or no test at all when the value is empty: a criterion that the user may leave blank.
Condition equalsIfGiven(const Column& column, const Value& value);

/// Of the rows of the query's first table that pass `among`, the first by row id of each set that is alike in the
/// keys. Not for rows in memory.
Condition firstOfEach(Columns keys, const Condition& among);

/// The row that is stored under this id in the query's first table.
Condition hasRowId(qint64 id);
/// The rows stored under these ids; none for none. Each id is bound on its own, so keep to a few hundred.
Condition hasRowIdAmong(std::vector<qint64> ids);

/// Two ends, both included, as a report's range boxes give them.
struct Range {
    Value from;
    Value to;
};

inline Condition within(const Column& column, const Range& range)
{
    return between(column, range.from, range.to);
}

} // namespace kesta
