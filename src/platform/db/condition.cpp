/*
 * Builds row tests as const predicate nodes and evaluates them against a row in memory. The
 * builders bring given values into the form in which the column is compared and wrap one
 * predicate; &&, || and ! nest whole conditions in new ones. Matching visits the predicate with
 * Matcher, which goes back into matches() for the nested ones. A condition without a node lets
 * every row pass, so the operators treat it as no test. Predicates that rest on a query or on a
 * set of rows throw when matched in memory.
 */
#include "platform/db/condition.h"

#include "platform/core/error.h"
#include "platform/core/text.h"
#include "platform/db/engine/query_parts.h"

#include <QRegularExpression>

#include <algorithm>

namespace kesta {

using namespace predicate;

namespace {

template <class Predicate>
Condition conditionOf(Predicate predicate)
{
    // The node is const and shared, so copies of a condition point to one predicate that none of
    // them can change.
    return Condition(std::make_shared<const Condition::Node>(Condition::Node{std::move(predicate)}));
}

/// The value as the column is compared with it. A blank stands for the empty value of any type.
Value operandFor(const Column& column, const Value& value)
{
    if (value.isEmpty())
        return column.emptyValue();
    // A text loses its trailing blanks before it goes into the predicate, so "AB  " and "AB" make
    // the same test.
    if (column.isText() && value.is<QString>())
        return trimRight(value.as<QString>());
    return column.typed(value);
}

Condition compare(const Column& column, Relation relation, const Value& value)
{
    return conditionOf(AgainstValue{column, relation, operandFor(column, value)});
}

Condition compare(const Column& column, Relation relation, const Column& other)
{
    return conditionOf(AgainstColumn{column, relation, other});
}

template <class T>
bool related(const T& a, Relation relation, const T& b)
{
    switch (relation) {
    case Relation::Equal:
        return a == b;
    case Relation::NotEqual:
        return a != b;
    case Relation::Less:
        return a < b;
    case Relation::LessOrEqual:
        return a <= b;
    case Relation::Greater:
        return a > b;
    case Relation::GreaterOrEqual:
        return a >= b;
    }
    return false;
}

// Translates the pattern into a regular expression that must span the whole text: "a%b_" becomes
// "a.*b.", which fits "axxbc" but not "axxb". Everything but the two wildcards is escaped and
// stands for itself.
bool fitsPattern(const QString& text, const QString& pattern)
{
    QString expression;
    // Going by code points keeps a surrogate pair together, so escape() is not handed half a
    // character.
    for (const char32_t letter : pattern.toUcs4())
        expression += letter == U'%'   ? ".*"
                      : letter == U'_' ? "."
                                       : QRegularExpression::escape(QString::fromUcs4(&letter, 1));
    // Without the option a dot stops at a line break, and "%" would not run across lines.
    const QRegularExpression whole(QRegularExpression::anchoredPattern(expression),
                                   QRegularExpression::DotMatchesEverythingOption);
    return whole.match(text).hasMatch();
}

struct Matcher {
    const Row& row;

    QString text(ColumnRef column) const { return trimRight(row.value(*column).toString()); }

    bool operator()(const Never&) const { return false; }
    bool operator()(const Not& p) const { return !p.condition.matches(row); }
    // The second side is skipped once the first decides, so a test that throws in memory does so
    // only when it is reached.
    bool operator()(const Both& p) const { return p.a.matches(row) && p.b.matches(row); }
    bool operator()(const Either& p) const { return p.a.matches(row) || p.b.matches(row); }
    bool operator()(const AgainstValue& p) const { return related(row.value(*p.column), p.relation, p.value); }
    bool operator()(const AgainstRowId& p) const { return related(row.id(), p.relation, p.id); }
    // Relies on hasRowIdAmong having sorted the ids; a binary search misses entries in an unsorted
    // list.
    bool operator()(const AmongRowIds& p) const { return std::ranges::binary_search(p.ids, row.id()); }
    bool operator()(const StartsWith& p) const { return text(p.column).startsWith(p.beginning); }
    bool operator()(const Contains& p) const { return text(p.column).contains(p.part); }
    bool operator()(const Like& p) const { return fitsPattern(text(p.column), p.pattern); }
    bool operator()(const LeadingNumber& p) const
    {
        return related(row.value(*p.column).toNumber(), p.relation, p.number);
    }
    bool operator()(const HasLength& p) const { return text(p.column).toUcs4().size() == p.length; }
    bool operator()(const AgainstColumn& p) const
    {
        return related(row.value(*p.column), p.relation, row.value(*p.other));
    }
    bool operator()(const AmongValues& p) const
    {
        return std::binary_search(p.values.begin(), p.values.end(), row.value(*p.column));
    }
    bool operator()(const AmongRows& p) const
    {
        throw Error(QString("欄位 %1 的條件只能向資料庫查詢").arg(p.column->fullName()));
    }
    bool operator()(const AnyRow&) const { throw Error("「有無資料」的條件只能向資料庫查詢"); }
    bool operator()(const FirstOfEach&) const { throw Error("「每組的第一筆」的條件只能向資料庫查詢"); }
    bool operator()(const MonthBetween& p) const
    {
        const Date date = row.value(*p.column).toDate();
        // A span is not carried over the new year: from 11 to 2 lets no month pass, since none is
        // both at least 11 and at most 2.
        return !date.isEmpty() && date.month() >= p.from && date.month() <= p.to;
    }
};

// Called before a node is made, so a wrong column throws where the condition is written and not
// when it is run.
void requireText(const Column& column)
{
    if (!column.isText())
        throw Error(QString("欄位 %1 不是文字").arg(column.fullName()));
}

} // namespace

Condition Condition::never()
{
    return conditionOf(Never{});
}

bool Condition::matches(const Row& row) const
{
    return !node_ || std::visit(Matcher{row}, node_->predicate);
}

// A side without a node adds nothing, so the other is returned as it is. Tests can thus be
// gathered with && from a default condition.
Condition operator&&(const Condition& a, const Condition& b)
{
    if (!a.node() || !b.node())
        return a.node() ? a : b;
    return conditionOf(Both{a, b});
}

// One side that lets every row pass makes the whole do so. A chain of || therefore has to start
// from never() or from its first real test, not from a default condition.
Condition operator||(const Condition& a, const Condition& b)
{
    return a.node() && b.node() ? conditionOf(Either{a, b}) : Condition();
}

// The opposite of no test is never(); another empty condition would let every row pass.
Condition operator!(const Condition& condition)
{
    return condition.node() ? conditionOf(Not{condition}) : Condition::never();
}

// clang-format off
Condition operator==(const Column& column, const Value& value) { return compare(column, Relation::Equal, value); }
Condition operator!=(const Column& column, const Value& value) { return compare(column, Relation::NotEqual, value); }
Condition operator<(const Column& column, const Value& value) { return compare(column, Relation::Less, value); }
Condition operator<=(const Column& column, const Value& value) { return compare(column, Relation::LessOrEqual, value); }
Condition operator>(const Column& column, const Value& value) { return compare(column, Relation::Greater, value); }
Condition operator>=(const Column& column, const Value& value) { return compare(column, Relation::GreaterOrEqual, value); }
Condition operator==(const Column& a, const Column& b) { return compare(a, Relation::Equal, b); }
Condition operator!=(const Column& a, const Column& b) { return compare(a, Relation::NotEqual, b); }
Condition operator<(const Column& a, const Column& b) { return compare(a, Relation::Less, b); }
Condition operator<=(const Column& a, const Column& b) { return compare(a, Relation::LessOrEqual, b); }
Condition operator>(const Column& a, const Column& b) { return compare(a, Relation::Greater, b); }
Condition operator>=(const Column& a, const Column& b) { return compare(a, Relation::GreaterOrEqual, b); }
// clang-format on

Condition between(const Column& column, const Value& from, const Value& to)
{
    // Each bound goes through operandFor, so a blank one is compared as the column's empty value
    // and does not leave its side open.
    return column >= from && column <= to;
}

Condition isEmpty(const Column& column)
{
    return column == column.emptyValue();
}

Condition startsWith(const Column& column, const QString& beginning)
{
    requireText(column);
    return beginning.isEmpty() ? Condition() : conditionOf(StartsWith{column, beginning});
}

Condition contains(const Column& column, const QString& part)
{
    requireText(column);
    return part.isEmpty() ? Condition() : conditionOf(Contains{column, part});
}

Condition isLike(const Column& column, const QString& pattern)
{
    requireText(column);
    // Without wildcards of its own, a beginning can be sought in an index.
    static const QRegularExpression beginningOnly("\\A[^%_]*%+\\z");
    // "A12%" becomes startsWith with "A12", and "%" alone ends as no test. "A_%" and "%A" stay
    // patterns, and so does "A12", which has to equal the text.
    if (beginningOnly.match(pattern).hasMatch())
        return startsWith(column, pattern.section(u'%', 0, 0));
    return conditionOf(Like{column, pattern});
}

Condition leadingNumberIs(const Column& column, Relation relation, Decimal number)
{
    requireText(column);
    return conditionOf(LeadingNumber{column, relation, number});
}

Condition hasLength(const Column& column, int length)
{
    requireText(column);
    return conditionOf(HasLength{column, length});
}

Condition oneOf(const Column& column, std::vector<Value> values)
{
    // No values means that no row passes; an empty condition would mean the opposite.
    if (values.empty())
        return Condition::never();
    // Values are normalised before the sort, since trimming or conversion can change their order,
    // and Matcher's binary search needs the final one.
    for (Value& value : values)
        value = operandFor(column, value);
    // The values come in order more often than not, and comparing texts in their collation is dear.
    if (!std::is_sorted(values.begin(), values.end()))
        std::sort(values.begin(), values.end());
    return conditionOf(AmongValues{column, std::move(values)});
}

Condition oneOf(const Column& column, const Query& query)
{
    if (query.shape()->columns().size() != 1)
        throw Error(QString("欄位 %1 的子查詢必須只選一個欄位").arg(column.fullName()));
    return conditionOf(AmongRows{column, query});
}

Condition anyRowOf(const Query& query)
{
    return conditionOf(AnyRow{query});
}

Condition firstOfEach(Columns keys, const Condition& among)
{
    if (keys.empty())
        throw Error("「每組的第一筆」的條件需要至少一個欄位");
    return conditionOf(FirstOfEach{std::move(keys), among});
}

Condition monthBetween(const DateColumn& column, int from, int to)
{
    return conditionOf(MonthBetween{column, from, to});
}

Condition equalsIfGiven(const Column& column, const Value& value)
{
    // Differs from a plain column == value, where an empty value seeks the rows whose column is
    // empty.
    return value.isEmpty() ? Condition() : column == value;
}

Condition hasRowId(RowId id)
{
    return compareRowId(Relation::Equal, id);
}

Condition hasRowIdAmong(std::vector<RowId> ids)
{
    if (ids.empty())
        return Condition::never();
    // unique() drops only equal neighbours, so the sort comes first: 7, 3, 7 becomes 3, 7, 7 and
    // then 3, 7.
    std::ranges::sort(ids);
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return conditionOf(AmongRowIds{std::move(ids)});
}

Condition compareRowId(Relation relation, RowId id)
{
    return conditionOf(AgainstRowId{relation, id});
}

} // namespace kesta
