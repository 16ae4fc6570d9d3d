#include "platform/db/engine/sql_writer.h"

#include "platform/db/engine/query_parts.h"

#include <QScopeGuard>

namespace kesta {

using namespace predicate;

namespace {

QString symbolOf(Relation relation)
{
    static constexpr std::array symbols{" = ", " <> ", " < ", " <= ", " > ", " >= "};
    return QLatin1String(symbols.at(std::size_t(relation)));
}

bool orders(Relation relation)
{
    return relation != Relation::Equal && relation != Relation::NotEqual;
}

QString prefixOf(const Table& table)
{
    return quotedName(table.name()) + u'.';
}

/// Whether all rows that pass hold one and the same value in the column.
bool pins(const Condition& condition, const Column& column)
{
    if (!condition.node())
        return false;
    if (const auto* both = std::get_if<Both>(&condition.node()->predicate))
        return pins(both->a, column) || pins(both->b, column);
    const auto* comparison = std::get_if<AgainstValue>(&condition.node()->predicate);
    return comparison && comparison->relation == Relation::Equal && comparison->column.is(column);
}

/// Writes one statement and gathers its values.
///
/// A text is compared in one of two forms. Its sort key gives Big5 order and is what indexes hold; the text itself is
/// cheaper, and serves where only equality matters and no index could help.
class SqlWriter {
public:
    explicit SqlWriter(const Dialect& dialect) : dialect_(dialect) {}

    Sql select(const Query::Parts& query)
    {
        const QString source = from(query);
        return finish("SELECT " + fields(query) + source + orderBy(query) + window(query));
    }

    Sql count(const Query::Parts& query)
    {
        const QString source = from(query);
        if (!query.grouping && !query.limit && query.offset == 0)
            return finish("SELECT count(*)" + source);
        return finish(QString("SELECT count(*) FROM (SELECT %1%2%3) AS counted")
                          .arg(query.grouping ? "count(*)" : "1", source, window(query)));
    }

    Sql update(const Table& table, const std::vector<Assignment>& assignments, const Condition& condition)
    {
        QStringList settings;
        for (const auto& [column, value] : assignments) {
            settings << quotedName(column->name()) + " = " + bindBare(value);
            if (dialect_.hasKeyColumn(*column)) {
                const QString& text = value.as<QString>();
                settings << keyColumnOf(*column) + " = " + (isAscii(text) ? "NULL" : bindBare(storedSortKey(text)));
            }
        }
        enter(table);
        return finish("UPDATE " + dialect_.nameOf(table) + " SET " + settings.join(", ") + where(condition));
    }

    Sql remove(const Table& table, const Condition& condition)
    {
        enter(table);
        return finish("DELETE FROM " + dialect_.nameOf(table) + where(condition));
    }

    QString operator()(const Never&) { return "1 = 0"; }
    QString operator()(const Not& p) { return "NOT (" + test(p.condition) + ")"; }
    QString operator()(const Both& p) { return test(p.a) + " AND " + test(p.b); }
    QString operator()(const Either& p) { return "(" + test(p.a) + " OR " + test(p.b) + ")"; }
    QString operator()(const AgainstRowId& p) { return rowIdOf(*first_) + symbolOf(p.relation) + bind(p.id); }

    QString operator()(const AgainstValue& p)
    {
        const bool byKey = orders(p.relation) || isIndexed(*p.column);
        return term(*p.column, byKey) + symbolOf(p.relation) + bind(form(p.value, byKey));
    }

    QString operator()(const AgainstColumn& p)
    {
        const auto helps = [this](const Column& column) {
            return isIndexed(column) && (!soughtIn_ || column.table() == soughtIn_);
        };
        const bool byKey = orders(p.relation) || helps(*p.column) || helps(*p.other);
        return term(*p.column, byKey) + symbolOf(p.relation) + term(*p.other, byKey);
    }

    QString operator()(const StartsWith& p)
    {
        const bool byKey = isIndexed(*p.column);
        const QString text = term(*p.column, byKey);
        const QString lowest = form(p.beginning, byKey).as<QString>();
        return text + " >= " + bind(lowest) + " AND " + text + " < " + bind(lowest + QString("\U0010FFFF"));
    }

    QString operator()(const Contains& p) { return dialect_.positionOf(term(*p.column), bind(p.part)) + " > 0"; }

    QString operator()(const Like& p) { return dialect_.isLike(term(*p.column), bind(dialect_.patternOf(p.pattern))); }

    QString operator()(const LeadingNumber& p)
    {
        return dialect_.leadingNumberOf(term(*p.column)) + symbolOf(p.relation) + bind(p.number);
    }

    QString operator()(const HasLength& p) { return "length(" + term(*p.column) + ") = " + QString::number(p.length); }

    QString operator()(const AmongValues& p)
    {
        const bool byKey = isIndexed(*p.column);
        std::vector<Value> values;
        std::ranges::transform(p.values, std::back_inserter(values), [&](const Value& v) { return form(v, byKey); });
        return term(*p.column, byKey) + dialect_.isAmong(bindBare(dialect_.packed(values)), *p.column);
    }

    QString operator()(const AmongRows& p)
    {
        const bool byKey = isIndexed(*p.column);
        const QString sought = term(*p.column, byKey);
        const auto leave = qScopeGuard([this, sources = sources_, first = first_, soughtIn = soughtIn_] {
            sources_ = sources;
            first_ = first;
            soughtIn_ = soughtIn;
        });
        soughtIn_ = nullptr;
        const Query::Parts& query = p.query.parts();
        const QString source = from(query);
        const QString range = window(query);
        return sought + " IN (SELECT " + term(*query.shape->columns().front(), byKey) + source +
               (range.isEmpty() ? range : orderBy(query) + range) + ")";
    }

    QString operator()(const MonthBetween& p)
    {
        return dialect_.monthOf(term(*p.column)) + " BETWEEN " + bind(std::max(p.from, 1)) + " AND " + bind(p.to);
    }

private:
    struct Source {
        const Table* table;
        /// An outer join may have found no row of it.
        bool optional = false;
    };

    Sql finish(QString text) { return {std::move(text), std::move(values_)}; }

    QString bindBare(Value value)
    {
        // Stored texts hold no NUL, and PostgreSQL would end a text there.
        if (value.is<QString>() && value.as<QString>().contains(QChar::Null))
            value.as<QString>().remove(QChar::Null);
        values_.push_back(std::move(value));
        return dialect_.placeholder(int(values_.size()));
    }

    QString bind(const Value& value) { return bindBare(value) + dialect_.castFor(value); }

    static Value form(const Value& value, bool byKey)
    {
        return byKey && value.is<QString>() ? storedSortKey(value.as<QString>()) : value;
    }

    void enter(const Table& table)
    {
        first_ = &table;
        sources_.push_back({&table});
    }

    const Source& sourceOf(const Column& column) const
    {
        const auto found = std::ranges::find(sources_.rbegin(), sources_.rend(), column.table(), &Source::table);
        if (found == sources_.rend())
            throw Error(QString("欄位 %1 不在查詢的資料表中").arg(column.fullName()));
        return *found;
    }

    bool isIndexed(const Column& column) const
    {
        return column.table() && column.table()->isIndexed(column) && !sourceOf(column).optional;
    }

    /// The column's value, or with `byKey` the sort key of its text.
    QString term(const Column& column, bool byKey = false) const
    {
        if (!column.table())
            return dialect_.emptyLiteral(column);
        byKey = byKey && column.isText();
        const QString prefix = prefixOf(*column.table());
        if (!sourceOf(column).optional) {
            return byKey ? dialect_.sortKeyOf(prefix, column, dialect_.hasKeyColumn(column))
                         : prefix + quotedName(column.name());
        }
        const QString value =
            "coalesce(" + prefix + quotedName(column.name()) + ", " + dialect_.emptyLiteral(column) + ")";
        return byKey ? dialect_.sortKeyOf(value) : value;
    }

    QString rowIdOf(const Table& table) const { return prefixOf(table) + dialect_.rowId(); }

    QString test(const Condition& condition)
    {
        return condition.node() ? std::visit(*this, condition.node()->predicate) : "1 = 1";
    }

    QString where(const Condition& condition) { return condition.node() ? " WHERE " + test(condition) : QString(); }

    QString join(const Join& join)
    {
        const bool outer = join.kind != Join::Kind::Inner;
        sources_.push_back({join.table});
        soughtIn_ = outer ? join.table : nullptr;
        const QString on = test(join.on);
        soughtIn_ = nullptr;
        sources_.back().optional = outer;
        if (join.kind == Join::Kind::FirstMatch)
            return dialect_.joinFirstMatch(*join.table, on);
        return (outer ? " LEFT JOIN " : " JOIN ") + dialect_.nameOf(*join.table) + " ON " + on;
    }

    /// From FROM to GROUP BY. It brings the tables into scope, so it is written before any other part.
    QString from(const Query::Parts& query)
    {
        enter(*query.table);
        QString text = " FROM " + dialect_.nameOf(*query.table);
        for (const Join& joined : query.joins)
            text += join(joined);
        text += where(query.where && query.following.condition);
        if (!query.grouping)
            return text;
        QStringList keys;
        for (const ColumnRef column : query.shape->columns()) {
            if (column->table() && !holds(query.grouping->sums, *column))
                keys << term(*column);
        }
        return keys.isEmpty() ? text : text + " GROUP BY " + keys.join(", ");
    }

    QString fields(const Query::Parts& query) const
    {
        const QString firstPrefix = prefixOf(*query.table) + u'"';
        QString text;
        for (const ColumnRef column : query.shape->columns()) {
            if (query.grouping && query.grouping->count.is(*column))
                text += "count(*)";
            else if (query.grouping && holds(query.grouping->sums, *column))
                text += dialect_.exactSumOf(term(*column));
            else if (column->table() == query.table && !column->name().contains(u'"'))
                text.append(firstPrefix).append(column->name()).append(u'"'); // hundreds of times for a wide table
            else
                text += term(*column);
            text += u',';
        }
        return text + (query.grouping ? "0" : rowIdOf(*query.table));
    }

    QString orderBy(const Query::Parts& query) const
    {
        QStringList keys;
        const auto add = [&](const QString& key, bool descending) { keys << (descending ? key + " DESC" : key); };
        for (const auto& [column, descending] : query.fullOrder()) {
            // SQLite does not see for itself that such a key orders nothing, and would sort what the index has in
            // order.
            if (!query.grouping && pins(query.where && query.following.condition, *column))
                continue;
            if (query.grouping && query.grouping->count.is(*column))
                add("count(*)", descending);
            else if (query.grouping && holds(query.grouping->sums, *column))
                add("sum(" + term(*column) + ")", descending);
            else if (column->table())
                add(term(*column, true), descending);
        }
        if (!query.grouping) {
            add(rowIdOf(*query.table), query.backwards);
            for (const Join& joined : query.joins) {
                if (joined.kind != Join::Kind::FirstMatch)
                    add(rowIdOf(*joined.table), query.backwards);
            }
        }
        return keys.isEmpty() ? QString() : " ORDER BY " + keys.join(", ");
    }

    QString window(const Query::Parts& query)
    {
        if (!query.limit && query.offset == 0)
            return {};
        // The limit is spelt out because a kept statement is planned by it.
        const QString limit = " LIMIT " + QString::number(query.limit.value_or(std::numeric_limits<qint32>::max()));
        return query.offset == 0 ? limit : limit + " OFFSET " + bind(query.offset);
    }

    const Dialect& dialect_;
    std::vector<Value> values_;
    /// The tables in scope, those of the innermost query last.
    std::vector<Source> sources_;
    const Table* first_ = nullptr;
    /// While the condition of an outer join is written: the only table whose indexes can serve it.
    const Table* soughtIn_ = nullptr;
};

} // namespace

Sql selectSql(const Dialect& dialect, const Query& query)
{
    return SqlWriter(dialect).select(query.parts());
}

Sql countSql(const Dialect& dialect, const Query& query)
{
    return SqlWriter(dialect).count(query.parts());
}

Sql updateSql(const Dialect& dialect, const Table& table, const std::vector<Assignment>& assignments,
              const Condition& where)
{
    return SqlWriter(dialect).update(table, assignments, where);
}

Sql deleteSql(const Dialect& dialect, const Table& table, const Condition& where)
{
    return SqlWriter(dialect).remove(table, where);
}

} // namespace kesta
