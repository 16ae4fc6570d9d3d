#include "platform/db/engine/sql_writer.h"

#include "platform/db/engine/query_parts.h"

#include <QScopeGuard>
#include <QScopedValueRollback>

#include <span>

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

/// Of as many columns at most, a shape is that of a look-up or a list rather than a whole record.
constexpr std::size_t narrowShape = 24;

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

/// Whether the condition names a column of the table.
bool names(const Condition& condition, const Table& table)
{
    if (!condition.node())
        return false;
    const auto of = [&](const ColumnRef& column) { return column && column->table() == &table; };
    return std::visit(
        [&](const auto& p) -> bool {
            using P = std::decay_t<decltype(p)>;
            if constexpr (std::is_same_v<P, Not>)
                return names(p.condition, table);
            else if constexpr (std::is_same_v<P, Both> || std::is_same_v<P, Either>)
                return names(p.a, table) || names(p.b, table);
            else if constexpr (std::is_same_v<P, AgainstColumn>)
                return of(p.column) || of(p.other);
            else if constexpr (std::is_same_v<P, AmongRows>)
                return of(p.column) || names(p.query.parts().where, table);
            else if constexpr (std::is_same_v<P, AnyRow>)
                return names(p.query.parts().where, table);
            else if constexpr (std::is_same_v<P, FirstOfEach>)
                return std::ranges::any_of(p.keys, of) || names(p.among, table);
            else if constexpr (std::is_same_v<P, Never> || std::is_same_v<P, AgainstRowId> ||
                               std::is_same_v<P, AmongRowIds>)
                return false;
            else
                return of(p.column);
        },
        condition.node()->predicate);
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

    /// The query's rows, with the condition written beside its own.
    Sql selectHolding(const Query::Parts& query, const QString& holds)
    {
        holds_ = holds;
        return select(query);
    }

    /// The query's rows within every range, in one statement for an engine that plans a statement once for any values:
    /// an arm for each range whose column an index of the table holds, in their order, and a last one for the whole
    /// table. An arm reads only where each range before it takes in every stored value of its column and its own does
    /// not: its range then begins at the range's start, sought on the index, and otherwise at nothing, which reads no
    /// row. The last reads the table where every range takes in all its column's values, and tests none of them. Each
    /// arm tests the ranges after its own in a form that no index serves, so that no range lures the engine onto an
    /// index that would walk every row, and no row comes twice. Each arm gives its rows in the order of the row id.
    Sql selectWithin(const Query::Parts& query, const Ranges& ranges, const QString& holds)
    {
        const bool plain =
            query.order.empty() && !query.grouping && !query.limit && query.offset == 0 &&
            !query.following.condition.node() && query.following.keys.empty() &&
            std::ranges::all_of(query.joins, [](const Join& join) { return join.kind == Join::Kind::FirstMatch; });
        if (!plain)
            throw Error("依範圍讀取的查詢只可以查閱其他資料表,不可以排序、分組或限制筆數");
        Query::Parts base = query;
        std::vector<std::pair<const Column*, const Range*>> sought;
        for (const auto& [column, range] : ranges) {
            if (query.table->isIndexed(*column))
                sought.emplace_back(column, &range);
            else
                base.where = base.where && within(*column, range);
        }
        if (sought.empty())
            return selectHolding(base, holds);

        const auto keyOf = [&](const Column& column) { return dialect_.termOf(column, column.isText()); };
        const auto bindKey = [&](const Column& column, const Value& value) {
            current_ = nullptr;
            return bind(form(value, column.isText()));
        };
        const QString table = dialect_.nameOf(*query.table);
        // Both ends of the stored values, each the first entry of the column's index one way.
        const auto takesInAll = [&](const Column& column, const Range& range) {
            const QString key = keyOf(column);
            const QString from = bindKey(column, range.from);
            const QString to = bindKey(column, range.to);
            return QString("%1 <= (SELECT %3 FROM %4 ORDER BY 1 LIMIT 1) AND %2 >= (SELECT %3 FROM %4 ORDER BY 1 DESC "
                           "LIMIT 1)")
                .arg(from, to, key, table);
        };
        QStringList arms;
        for (std::size_t arm = 0; arm <= sought.size(); ++arm) {
            QStringList when;
            for (std::size_t before = 0; before < arm; ++before)
                when << takesInAll(*sought[before].first, *sought[before].second);
            QStringList tests;
            if (arm < sought.size()) {
                const auto [column, range] = sought[arm];
                when << "NOT (" + takesInAll(*column, *range) + ")";
                const QString key = keyOf(*column);
                tests << QString("%1 >= CASE WHEN %2 THEN %3 END AND %1 <= %4")
                             .arg(key, when.join(" AND "), bindKey(*column, range->from), bindKey(*column, range->to));
                for (std::size_t after = arm + 1; after < sought.size(); ++after) {
                    const auto [later, its] = sought[after];
                    tests << QString("+%1 >= %2 AND +%1 <= %3")
                                 .arg(keyOf(*later), bindKey(*later, its->from), bindKey(*later, its->to));
                }
            } else {
                tests << QString("%1 >= CASE WHEN %2 THEN %3 END")
                             .arg(rowIdOf(*query.table), when.join(" AND "),
                                  QString::number(std::numeric_limits<qint64>::min()));
            }
            if (arm == 0 && !holds.isEmpty())
                tests << holds;
            holds_ = tests.join(" AND ");
            const QString source = from(base);
            arms << QString("SELECT * FROM (SELECT %1%2%3) AS arm%4")
                        .arg(fields(base), source, orderBy(base), QString::number(arm));
        }
        // Only one arm reads, so each orders its own rows: an order of the whole would merge the arms' rows, copying
        // every row once for each arm.
        return finish(arms.join(" UNION ALL "));
    }

    /// The first column of each query's first row, a field each of one row.
    Sql firstValues(const std::vector<Query>& queries)
    {
        QStringList values;
        for (const Query& query : queries) {
            const Query::Parts& parts = query.parts();
            sources_.clear();
            const QString source = from(parts);
            values << "(SELECT " + term(*parts.shape->columns().front()) + source + orderBy(parts) + window(parts) +
                          ")";
        }
        return finish("SELECT " + values.join(", "));
    }

    Sql firstAfter(const Query::Parts& query)
    {
        if (seeksAsOneRange(query))
            return select(asOneRange(query));
        if (!dialect_.answersOverTheWire())
            return firstOfNearestStretch(nearestStretchParts(query));
        QStringList stretches;
        for (const Condition& stretch : query.following.stretches) {
            Query::Parts piece = query;
            piece.following = {stretch, {}};
            piece.limit = 1;
            const QString source = from(piece);
            stretches << QString("SELECT * FROM (SELECT %1, %2 AS stretch%3%4%5) AS stretch%2")
                             .arg(fields(piece), QString::number(stretches.size()), source, orderBy(piece),
                                  window(piece));
        }
        return finish(stretches.join(" UNION ALL ") + " ORDER BY stretch LIMIT 1");
    }

    /// The query of a step whose keys all go one way, its stretches left for one comparison of rows, which `from`
    /// writes where a query's following rows have keys and no stretches.
    static Query::Parts asOneRange(const Query::Parts& query)
    {
        Query::Parts whole = query;
        whole.following.condition = {};
        whole.following.stretches.clear();
        return whole;
    }

    /// The queries of `firstOfNearestStretch`: the first row of each stretch, and the query's row after them.
    static std::vector<Query::Parts> nearestStretchParts(const Query::Parts& query)
    {
        std::vector<Query::Parts> parts;
        for (const Condition& stretch : query.following.stretches) {
            Query::Parts& piece = parts.emplace_back(query);
            piece.following = {stretch, {}};
            piece.limit = 1;
        }
        Query::Parts& found = parts.emplace_back(query);
        found.following = {};
        found.limit = 1;
        found.offset = 0;
        return parts;
    }

    /// On a file, where each statement locks the files it reads anew: the row id of each stretch's first row, sought on
    /// the order's index, and the row of the nearest stretch that has one, read by its row id. No whole row is sorted.
    Sql firstOfNearestStretch(const std::vector<Query::Parts>& parts)
    {
        pickNearestStretch(parts);
        const Query::Parts& found = parts.back();
        const QString source = from(found);
        return finish("SELECT " + fields(found) + source + orderBy(found) + window(found));
    }

    /// The row id of the first row of the nearest stretch that has one, for the next `from` to pick.
    void pickNearestStretch(const std::vector<Query::Parts>& parts)
    {
        QStringList firsts;
        for (std::size_t stretch = 0; stretch + 1 < parts.size(); ++stretch) {
            const Query::Parts& piece = parts[stretch];
            const QString source = from(piece);
            firsts << "(SELECT " + rowIdOf(*piece.table) + source + orderBy(piece) + window(piece) + ")";
        }
        picked_ = firsts.size() == 1 ? firsts.front() : "coalesce(" + firsts.join(", ") + ")";
    }

    /// The queries of `pageOfStretches`: each stretch on its own.
    static std::vector<Query::Parts> pageStretchParts(const Query::Parts& query)
    {
        std::vector<Query::Parts> parts;
        for (const Condition& stretch : query.following.stretches)
            parts.emplace_back(query).following = {stretch, {}};
        return parts;
    }

    /// The keys by which `pageOfStretches` merges the stretches of a page after a row, before the row id: those of
    /// the order that the query's conditions leave free, where each is a column of the query's table that the engine
    /// compares as it stands, and an index of the table has them in that order once past the columns that the
    /// conditions pin. Nothing where the keys go both ways or any key is not so.
    static std::optional<Order> mergedKeys(const Query::Parts& query)
    {
        if (query.grouping || query.following.keys.empty())
            return std::nullopt;
        Order keys;
        for (const SortKey& key : query.fullOrder()) {
            if (pins(query.where, *key.column))
                continue;
            // A text is ordered by its sort key, an expression whose pinned value the engine would not see, so that it
            // would sort the stretch that pins it.
            if (key.column->table() != query.table || key.column->isText())
                return std::nullopt;
            keys.push_back(key);
        }
        // The index's keys past the pinned ones are the order's, all read forwards or all backwards.
        const auto serves = [&](const Index& index) {
            std::size_t at = 0;
            while (at < index.keys.size() && pins(query.where, *index.keys[at].column))
                ++at;
            if (index.keys.size() - at < keys.size())
                return false;
            for (std::size_t key = 0; key < keys.size(); ++key) {
                const SortKey& held = index.keys[at + key];
                if (!held.column.is(*keys[key].column) ||
                    (held.descending != keys[key].descending) != (index.keys[at].descending != keys[0].descending))
                    return false;
            }
            return true;
        };
        if (std::ranges::none_of(query.table->indexes(), serves))
            return std::nullopt;
        return keys;
    }

    /// On a file: a page of the rows after a row, each stretch's rows with the merged keys after the row's fields, all
    /// merged in that order. Each stretch is a range of the order's index, which gives its rows in that order, so that
    /// the engine merges them as it reads without sorting any, and reads no further than the page.
    Sql pageOfStretches(const std::vector<Query::Parts>& parts, const Order& keys)
    {
        const Query::Parts& page = parts.front();
        QStringList arms;
        for (const Query::Parts& piece : parts) {
            const QString source = from(piece);
            QString arm = "SELECT " + fields(piece);
            for (const SortKey& key : keys)
                arm.append(u',').append(term(*key.column));
            arms << arm + source;
        }
        // By the places of the keys and the row id among the fields.
        const int rowId = int(page.shape->columns().size()) + 1;
        QStringList order;
        for (std::size_t key = 0; key < keys.size(); ++key)
            order << QString::number(rowId + 1 + int(key)) + (keys[key].descending ? " DESC" : "");
        order << QString::number(rowId) + (page.backwards ? " DESC" : "");
        return finish(arms.join(" UNION ALL ") + " ORDER BY " + order.join(", ") + window(page));
    }

    Sql firstBeside(const Query::Parts& query, const std::vector<const View*>& singles)
    {
        const auto piece = [&](Query::Parts part, const QString& stretch) {
            part.limit = 1;
            for (const View* view : singles) {
                const View::Parameter& link = view->parameter;
                part.joins.push_back({&view->table(), Join::Kind::FirstMatch, *link.column == *link.master});
            }
            const QString source = from(part);
            for (const View* view : singles)
                chooseWhole(view->table());
            const QString& own = fields(part);
            QString text;
            text.reserve(own.size() + source.size() + 1024);
            text.append("SELECT ").append(own);
            for (const View* view : singles)
                text.append(besideFields(*view)).append(u',').append(rowIdOf(view->table()));
            return text.append(stretch).append(source).append(orderBy(part)).append(window(part));
        };
        if (query.following.stretches.size() <= 1)
            return finish(piece(query, {}));
        if (seeksAsOneRange(query))
            return finish(piece(asOneRange(query), {}));
        // On a file, as a step without them: the row picked by its row id, and the rows beside it joined to it alone,
        // where each stretch's whole row and those beside it would be copied out of a subquery to be chosen among.
        if (!dialect_.answersOverTheWire()) {
            const std::vector<Query::Parts> parts = nearestStretchParts(query);
            pickNearestStretch(parts);
            return finish(piece(parts.back(), {}));
        }
        QStringList stretches;
        for (const Condition& stretch : query.following.stretches) {
            Query::Parts part = query;
            part.following = {stretch, {}};
            const QString number = QString::number(stretches.size());
            stretches
                << QString("SELECT * FROM (%1) AS stretch%2").arg(piece(part, ", " + number + " AS stretch"), number);
        }
        return finish(stretches.join(" UNION ALL ") + " ORDER BY stretch LIMIT 1");
    }

    Sql count(const Query::Parts& query)
    {
        if (!query.grouping)
            idle_ = idleLookups(query);
        const QString source = from(query);
        idle_.clear();
        if (!query.grouping && !query.limit && query.offset == 0)
            return finish("SELECT count(*)" + source);
        return finish(QString("SELECT count(*) FROM (SELECT %1%2%3) AS counted")
                          .arg(query.grouping ? "count(*)" : "1", source, window(query)));
    }

    Sql update(const Table& table, const std::vector<Assignment>& assignments, const Condition& condition)
    {
        QStringList settings;
        assigning_ = -1;
        for (const auto& [column, value, plus] : assignments) {
            ++assigning_;
            slot_ = 0;
            if (plus) {
                settings << quotedName(column->name()) + " = " + quotedName(plus->name()) + " + " + bind(value);
                continue;
            }
            const QString code = bindBare(value);
            settings << quotedName(column->name()) + " = " + code;
            if (dialect_.hasKeyColumn(*column)) {
                const QString& text = value.as<QString>();
                slot_ = 1;
                settings << keyColumnOf(*column) + " = " + (isAscii(text) ? "NULL" : bindBare(storedSortKey(text)));
            }
            // A row given another code looks its copies up again, as an insert does.
            for (const KeptCopy& copy : table.keptCopies()) {
                if (copy.key.is(*column)) {
                    if (const QString copied = dialect_.copyOfWrittenCode(table, copy, code); !copied.isEmpty())
                        settings << quotedName(copy.column()) + " = " + copied;
                }
            }
        }
        assigning_ = -1;
        enter(table);
        return finish("UPDATE " + dialect_.nameOf(table) + " SET " + settings.join(", ") + where(condition));
    }

    Sql remove(const Table& table, const Condition& condition)
    {
        enter(table);
        return finish("DELETE FROM " + dialect_.nameOf(table) + where(condition));
    }

    QString operator()(const Never&) { return "1 = 0"; }
    QString operator()(const Not& p)
    {
        const QScopedValueRollback negated(negated_, !negated_);
        return "NOT (" + test(p.condition) + ")";
    }
    QString operator()(const Both& p) { return test(p.a) + " AND " + test(p.b); }
    QString operator()(const Either& p) { return "(" + test(p.a) + " OR " + test(p.b) + ")"; }
    QString operator()(const AgainstRowId& p)
    {
        byKey_ = false;
        slot_ = 0;
        return rowIdOf(*first_) + symbolOf(p.relation) + bind(p.id);
    }
    QString operator()(const AmongRowIds& p)
    {
        QStringList ids;
        for (const RowId id : p.ids)
            ids << bind(id);
        return rowIdOf(*first_) + " IN (" + ids.join(", ") + ")";
    }

    QString operator()(const AgainstValue& p)
    {
        const bool byKey = byKey_ = orders(p.relation) || isIndexed(*p.column);
        slot_ = 0;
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
        const bool byKey = byKey_ = isIndexed(*p.column);
        const QString text = term(*p.column, byKey);
        // Bound one after the other, so that a kept statement knows which is which.
        slot_ = 0;
        const QString lowest = bind(beginningOf(p, byKey, false));
        slot_ = 1;
        const QString above = bind(beginningOf(p, byKey, true));
        return text + " >= " + lowest + " AND " + text + " < " + above;
    }

    /// The lowest text that begins so, or the one above all that do.
    static QString beginningOf(const StartsWith& p, bool byKey, bool above)
    {
        const QString lowest = form(p.beginning, byKey).as<QString>();
        return above ? lowest + QString("\U0010FFFF") : lowest;
    }

    /// Notes, as the statement is written, where each of its values comes from, the conditions being those that the
    /// skeleton walked, in its order.
    void record(const std::vector<const Condition::Node*>& conditions)
    {
        conditions_ = &conditions;
        recording_ = true;
    }
    /// Null where a value came from somewhere else.
    const std::vector<KeptStatement::Source>* recorded() const { return recording_ ? &recorded_ : nullptr; }

    /// The value of a kept statement from its source, as `bind` would have bound it.
    static Value valueFrom(const Dialect& dialect, const KeptStatement::Source& source,
                           const std::vector<const Condition::Node*>& conditions,
                           const std::vector<const Query::Parts*>& parts, const std::vector<Assignment>& assignments)
    {
        if (source.assignment >= 0) {
            const Value& value = assignments.at(std::size_t(source.assignment)).value;
            return bound(source.value == 1 ? Value(storedSortKey(value.as<QString>())) : value);
        }
        if (source.following >= 0) {
            const Following& following = parts.at(0)->following;
            const auto key = std::size_t(source.following);
            return key < following.keys.size() ? bound(form(following.keys[key].second, true)) : bound(following.id);
        }
        if (source.condition < 0)
            return bound(parts.at(std::size_t(-1 - source.condition))->offset);
        const auto& predicate = conditions.at(std::size_t(source.condition))->predicate;
        if (const auto* value = std::get_if<AgainstValue>(&predicate))
            return bound(form(value->value, source.byKey));
        if (const auto* start = std::get_if<StartsWith>(&predicate))
            return bound(beginningOf(*start, source.byKey, source.value == 1));
        if (const auto* among = std::get_if<AmongValues>(&predicate)) {
            if (source.value < 0)
                return bound(dialect.packed(formed(*among, source.byKey)));
            const std::size_t place = std::min(std::size_t(source.value), among->values.size() - 1);
            return bound(form(among->values[place], source.byKey));
        }
        return bound(std::get<AgainstRowId>(predicate).id);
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
        const bool byKey = byKey_ = isIndexed(*p.column);
        const std::vector<Value> values = formed(p, byKey);
        if (const std::size_t places = dialect_.placesAmong(values.size(), *p.column)) {
            QString list = term(*p.column, byKey) + " IN (";
            for (std::size_t place = 0; place < places; ++place) {
                slot_ = int(place);
                list.append(place ? ", " : "").append(bind(values[std::min(place, values.size() - 1)]));
            }
            return list + ')';
        }
        slot_ = -1;
        return term(*p.column, byKey) + dialect_.isAmong(bindBare(dialect_.packed(values)), *p.column);
    }

    static std::vector<Value> formed(const AmongValues& p, bool byKey)
    {
        std::vector<Value> values;
        std::ranges::transform(p.values, std::back_inserter(values), [&](const Value& v) { return form(v, byKey); });
        return values;
    }

    /// Sets the place of the statement being written aside for a statement within it, and puts it back as the
    /// caller leaves.
    auto asideForSubquery()
    {
        auto putBack = [this, sources = sources_, first = first_, soughtIn = soughtIn_, idle = idle_] {
            sources_ = sources;
            first_ = first;
            soughtIn_ = soughtIn;
            idle_ = idle;
        };
        soughtIn_ = nullptr;
        idle_.clear();
        return qScopeGuard(std::move(putBack));
    }

    QString operator()(const AmongRows& p)
    {
        const bool byKey = isIndexed(*p.column);
        const QString sought = term(*p.column, byKey);
        const auto leave = asideForSubquery();
        const Query::Parts& query = p.query.parts();
        // Among the one row of a subquery is equal to its value, which the engine reads without making a list of
        // it; under a negation an empty subquery must still pass, as equal to nothing would not.
        const bool single = query.limit == 1 && query.offset == 0 && !negated_;
        const QScopedValueRollback inner(negated_, false);
        const QString source = from(query);
        const QString range = window(query);
        return sought + (single ? " = (SELECT " : " IN (SELECT ") + term(*query.shape->columns().front(), byKey) +
               source + (range.isEmpty() ? range : orderBy(query) + range) + ")";
    }

    QString operator()(const AnyRow& p)
    {
        const auto leave = asideForSubquery();
        const QScopedValueRollback inner(negated_, false);
        return "EXISTS (SELECT 1" + from(p.query.parts()) + ")";
    }

    QString operator()(const FirstOfEach& p)
    {
        const Table& table = *first_;
        const QString sought = rowIdOf(table);
        const auto leave = asideForSubquery();
        const QString source = from(Query(table).where(p.among).parts());
        QStringList keys;
        for (const ColumnRef& key : p.keys)
            keys << term(*key);
        return sought +
               dialect_.isAmongRowIds("SELECT min(" + rowIdOf(table) + ")" + source + " GROUP BY " + keys.join(", "));
    }

    QString operator()(const MonthBetween& p)
    {
        return dialect_.monthOf(term(*p.column)) + " BETWEEN " + bind(std::max(p.from, 1)) + " AND " + bind(p.to);
    }

private:
    /// The lookups that neither the conditions nor a later lookup need: a lookup never adds a row nor takes one away.
    /// A looked-up column that is compared by its kept copy needs none.
    QSet<const Table*> idleLookups(const Query::Parts& query) const
    {
        SqlWriter probe(dialect_);
        probe.from(query);
        QSet<const Table*> idle;
        for (auto joined = query.joins.begin(); joined != query.joins.end(); ++joined) {
            const bool laterNeedsIt = std::any_of(joined + 1, query.joins.end(),
                                                  [&](const Join& each) { return names(each.on, *joined->table); });
            if (joined->kind == Join::Kind::FirstMatch && !laterNeedsIt && !probe.asked_.contains(joined->table))
                idle.insert(joined->table);
        }
        return idle;
    }

    struct Source {
        const Table* table;
        /// An outer join may have found no row of it.
        bool optional = false;
        /// For a table that is looked up: the table in scope that keeps copies of its columns by the same link.
        const Table* keeper = nullptr;
        const AgainstColumn* link = nullptr;
        /// For a first match: its place in `chosen_`.
        int chosen = -1;
    };

    /// The columns that a first match's row must give: those that the statement names outside its own condition.
    struct Chosen {
        QStringList columns;
        /// The statement names the row as a whole.
        bool whole = false;
    };

    /// Stands in a first match's text for its columns until the whole statement is written.
    static QString markerOf(int chosen) { return QChar(1) + QString::number(chosen) + QChar(1); }

    Sql finish(QString text)
    {
        for (int place = 0; place < int(chosen_.size()); ++place) {
            const Chosen& chosen = chosen_[std::size_t(place)];
            text.replace(markerOf(place), chosen.whole ? QStringLiteral("*") : chosen.columns.join(", "));
        }
        return {std::move(text), std::move(values_)};
    }

    void choose(const Source& source, const Column& column, bool withKey) const
    {
        if (source.chosen < 0)
            return;
        QStringList& columns = chosen_[std::size_t(source.chosen)].columns;
        const QString name = quotedName(column.name());
        if (!columns.contains(name))
            columns << name;
        if (withKey && !columns.contains(keyColumnOf(column)))
            columns << keyColumnOf(column);
    }

    void chooseWhole(const Table& table)
    {
        const auto found = std::ranges::find(sources_.rbegin(), sources_.rend(), &table, &Source::table);
        if (found != sources_.rend() && found->chosen >= 0)
            chosen_[std::size_t(found->chosen)].whole = true;
    }

    static Value bound(Value value)
    {
        // Stored texts hold no NUL, and PostgreSQL would end a text there.
        if (value.is<QString>() && value.as<QString>().contains(QChar::Null))
            value.as<QString>().remove(QChar::Null);
        return value;
    }

    QString bindBare(Value value)
    {
        if (recording_)
            noteSource();
        values_.push_back(bound(std::move(value)));
        return dialect_.placeholder(int(values_.size()));
    }

    void noteSource()
    {
        if (assigning_ >= 0) {
            recorded_.push_back({0, slot_, false, assigning_});
            return;
        }
        if (following_ >= 0) {
            recorded_.push_back({0, 0, true, -1, following_});
            return;
        }
        if (!current_) {
            recorded_.push_back({-1 - query_, 0, false});
            return;
        }
        const auto found = std::ranges::find(*conditions_, current_);
        if (found == conditions_->end()) {
            recording_ = false;
            return;
        }
        recorded_.push_back({int(found - conditions_->begin()), slot_, byKey_});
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
        if (byKey) {
            if (const QString copy = copyOf(sourceOf(column), column); !copy.isEmpty())
                return copy;
        }
        if (asking_)
            asked_.insert(column.table());
        const Source& source = sourceOf(column);
        if (!source.optional)
            return dialect_.termOf(column, byKey);
        choose(source, column, false);
        const QString prefix = prefixOf(*column.table());
        const QString value =
            "coalesce(" + prefix + quotedName(column.name()) + ", " + dialect_.emptyLiteral(column) + ")";
        return byKey ? dialect_.sortKeyOf(value) : value;
    }

    QString rowIdOf(const Table& table) const { return prefixOf(table) + dialect_.rowId(); }

    /// The table in scope, not itself looked up, whose kept copies follow the lookup's link, or null.
    const Table* keeperOf(const Join& join) const
    {
        const auto* link = join.on.node() ? std::get_if<AgainstColumn>(&join.on.node()->predicate) : nullptr;
        if (!link || link->relation != Relation::Equal)
            return nullptr;
        for (const Source& source : sources_) {
            if (source.optional)
                continue;
            for (const KeptCopy& copy : source.table->keptCopies()) {
                if (copy.source->table() == join.table && copy.key->table() == source.table &&
                    copy.follows(*link->column, *link->other) && dialect_.storesKeptCopy(*source.table, copy))
                    return source.table;
            }
        }
        return nullptr;
    }

    /// The kept copy of a looked-up text's sort key, or "".
    QString copyOf(const Source& source, const Column& column) const
    {
        if (!source.keeper)
            return {};
        const KeptCopy* copy = source.keeper->keptCopyOf(column);
        if (!copy || !copy->follows(*source.link->column, *source.link->other) ||
            !dialect_.storesKeptCopy(*source.keeper, *copy))
            return {};
        return prefixOf(*source.keeper) + quotedName(copy->column());
    }

    QString test(const Condition& condition)
    {
        if (!condition.node())
            return "1 = 1";
        current_ = condition.node();
        return std::visit(*this, condition.node()->predicate);
    }

    QString where(const Condition& condition) { return condition.node() ? " WHERE " + test(condition) : QString(); }

    QString join(const Join& join)
    {
        const bool outer = join.kind != Join::Kind::Inner;
        const Table* keeper = join.kind == Join::Kind::FirstMatch ? keeperOf(join) : nullptr;
        sources_.push_back({join.table});
        if (keeper) {
            sources_.back().keeper = keeper;
            sources_.back().link = std::get_if<AgainstColumn>(&join.on.node()->predicate);
        }
        // Left out, its condition binds nothing either.
        if (join.kind == Join::Kind::FirstMatch && idle_.contains(join.table)) {
            sources_.back().optional = true;
            return {};
        }
        soughtIn_ = outer ? join.table : nullptr;
        const QString on = test(join.on);
        soughtIn_ = nullptr;
        QStringList keys;
        if (!join.order.empty()) {
            // Its own sort keys, not copies that a table in scope keeps of them.
            const Table* keeper = std::exchange(sources_.back().keeper, nullptr);
            for (const auto& [column, descending] : join.order)
                keys << (descending ? term(*column, true) + " DESC" : term(*column, true));
            sources_.back().keeper = keeper;
        }
        sources_.back().optional = outer;
        if (join.kind == Join::Kind::FirstMatch) {
            // Its own columns in its condition and order, written before, are those of the table that it reads, not
            // of its row.
            const int place = int(chosen_.size());
            const QString marker = markerOf(place);
            QString text = dialect_.joinFirstMatch(*join.table, on, keys.join(", "), marker);
            if (text.contains(marker)) { // not where the engine joins the whole row
                chosen_.push_back({{dialect_.rowId()}});
                sources_.back().chosen = place;
            }
            return text;
        }
        return (outer ? " LEFT JOIN " : " JOIN ") + dialect_.nameOf(*join.table) + " ON " + on;
    }

    /// From FROM to GROUP BY. It brings the tables into scope, so it is written before any other part.
    QString from(const Query::Parts& query)
    {
        // Not for a subquery of its conditions.
        const QString picked = std::exchange(picked_, {});
        const QString alsoHolds = std::exchange(holds_, {});
        taken_ = nullptr;
        enter(*query.table);
        if (picked.isEmpty() && alsoHolds.isEmpty() && takesRowBeforeLookUps(query))
            return rowThenLookUps(query);
        QString text = " FROM " + dialect_.nameOf(*query.table);
        for (const Join& joined : query.joins)
            text += join(joined);
        const bool wasAsking = std::exchange(asking_, true);
        const Condition condition = query.where && query.following.condition;
        text += where(condition);
        if (query.following.stretches.empty() && !query.following.keys.empty())
            text += (condition.node() ? " AND " : " WHERE ") + rowsAfter(query.following, query.backwards);
        if (!picked.isEmpty())
            text += (condition.node() ? " AND " : " WHERE ") + rowIdOf(*query.table) + " = " + picked;
        if (!alsoHolds.isEmpty())
            text += (condition.node() || !picked.isEmpty() ? " AND " : " WHERE ") + alsoHolds;
        asking_ = wasAsking;
        if (!query.grouping)
            return text;
        QStringList keys;
        for (const ColumnRef column : query.shape->columns()) {
            if (column->table() && !holds(query.grouping->sums, *column))
                keys << term(*column);
        }
        return keys.isEmpty() ? text : text + " GROUP BY " + keys.join(", ");
    }

    /// Whether the query's one row is taken on its own before the names beside it are looked up: where the engine
    /// plans a kept statement for any value, it would plan the look-ups for every row that the conditions might pass,
    /// and a server puts a cache in front of each, sized for them and built again at every run. Only where the
    /// conditions and the order name the query's own table alone, since a look-up neither adds a row nor takes one.
    bool takesRowBeforeLookUps(const Query::Parts& query) const
    {
        if (!dialect_.limitsBeforeLookUps() || query.limit != 1 || query.offset != 0 || query.grouping ||
            query.joins.empty() || !query.following.stretches.empty())
            return false;
        const Condition condition = query.where && query.following.condition;
        for (const Join& joined : query.joins) {
            if (joined.kind != Join::Kind::FirstMatch || names(condition, *joined.table))
                return false;
        }
        return std::ranges::all_of(query.order, [&](const SortKey& key) {
            return !key.column->table() || key.column->table() == query.table;
        });
    }

    /// As `from` writes it, the query's one row read in a subquery of its own table under the table's name, and the
    /// look-ups joined to that row.
    QString rowThenLookUps(const Query::Parts& query)
    {
        const QString name = quotedName(query.table->name());
        QString text = " FROM (SELECT * FROM " + dialect_.nameOf(*query.table);
        const bool wasAsking = std::exchange(asking_, true);
        const Condition condition = query.where && query.following.condition;
        text += where(condition);
        if (!query.following.keys.empty())
            text += (condition.node() ? " AND " : " WHERE ") + rowsAfter(query.following, query.backwards);
        asking_ = wasAsking;
        text += orderBy(query) + " LIMIT 1) AS " + name;
        for (const Join& joined : query.joins)
            text += join(joined);
        // The look-ups keep to that row, so the statement has nothing left to order: the server would sort its one
        // row again, whole, by keys that it no longer sees in order.
        taken_ = &query;
        return text;
    }

    /// Whether a step's stretches are one range of the order's index for the engine: its keys go one way, and the
    /// engine seeks a comparison of rows, which is one plan to make and run where the stretches would be several.
    bool seeksAsOneRange(const Query::Parts& query) const
    {
        return !query.following.keys.empty() && dialect_.seeksRowComparisons();
    }

    /// The rows after the step's row: its keys and then its row id, compared as one row.
    QString rowsAfter(const Following& following, bool backwards)
    {
        QString terms = "(";
        QString values = "(";
        current_ = nullptr;
        following_ = 0;
        for (const auto& [column, value] : following.keys) {
            terms.append(term(*column, true)).append(", ");
            values.append(bind(form(value, true))).append(", ");
            ++following_;
        }
        terms.append(rowIdOf(*first_)).append(')');
        values.append(bind(following.id)).append(')');
        following_ = -1;
        return terms + (backwards ? " < " : " > ") + values;
    }

    QString fields(const Query::Parts& query) const
    {
        if (!query.grouping && query.cuts.empty()) {
            if (const QString& plain = plainFields(query); !plain.isNull())
                return plain + rowIdOf(*query.table);
        }
        const QString firstPrefix = prefixOf(*query.table) + u'"';
        QString text;
        const Columns& columns = query.shape->columns();
        std::size_t from = 0;
        if (!query.grouping && query.cuts.empty())
            std::tie(from, text) = leadingFields(query);
        for (const ColumnRef column : std::span(columns).subspan(from)) {
            if (query.grouping && query.grouping->count.is(*column))
                text += "count(*)";
            else if (query.grouping && holds(query.grouping->sums, *column))
                text += dialect_.exactSumOf(term(*column));
            else if (const auto cut = query.cuts.find(column.get()); cut != query.cuts.end())
                text += dialect_.cutToWidthOf(term(*column), cut->second);
            else if (column->table() == query.table && !column->name().contains(u'"'))
                text.append(firstPrefix).append(column->name()).append(u'"'); // hundreds of times for a wide table
            else
                text += term(*column);
            text += u',';
        }
        return text + (query.grouping ? "0" : rowIdOf(*query.table));
    }

    /// The columns of a shape that are all of the query's own table, as `fields` writes them before the row id, or
    /// null where another's column or a quoted name is among them. A wide record is read at every step of its screen,
    /// so the text is kept for the shape, on each thread, as long as the shape lives; a look-up makes its narrow shape
    /// anew each time, so that one's is kept for its columns too, with the names that it was made of, since another
    /// table or column may come to stand where one that is gone stood.
    static const QString& plainFields(const Query::Parts& query)
    {
        struct KeptForShape {
            std::weak_ptr<const Shape> shape;
            const Table* table = nullptr;
            QString text;
        };
        thread_local QHash<const Shape*, KeptForShape> byShape;
        const Shape* shape = query.shape.get();
        if (auto found = byShape.find(shape);
            found != byShape.end() && found->table == query.table && found->shape.lock() == query.shape)
            return found->text;
        const Columns& columns = query.shape->columns();
        if (columns.size() > narrowShape) {
            if (byShape.size() > 256)
                byShape.clear();
            KeptForShape& made = byShape[shape];
            made = {query.shape, query.table, plainFieldsOf(query)};
            return made.text;
        }
        static const QString notPlain;
        return ownLeading(query) < columns.size() ? notPlain : ownFields(query, columns.size());
    }

    static QString plainFieldsOf(const Query::Parts& query)
    {
        const std::size_t count = query.shape->columns().size();
        return ownLeading(query) < count ? QString() : ownFields(query, count);
    }

    /// How many of the shape's columns, from the first, are of the query's own table with plain names.
    static std::size_t ownLeading(const Query::Parts& query)
    {
        const Columns& columns = query.shape->columns();
        std::size_t count = 0;
        while (count < columns.size() && columns[count]->table() == query.table &&
               !columns[count]->name().contains(u'"'))
            ++count;
        return count;
    }

    /// The leading columns of the query's own table, as `fields` writes them, and how many they are: a record read with
    /// the names beside its codes has its own columns first.
    static std::pair<std::size_t, QString> leadingFields(const Query::Parts& query)
    {
        const std::size_t count = ownLeading(query);
        return count < 2 ? std::pair<std::size_t, QString>{0, {}} : std::pair{count, ownFields(query, count)};
    }

    /// The first `count` columns of the shape, all of the query's own table, as `fields` writes them. A look-up makes
    /// its narrow shape anew each time, and a record read with names beside it its wide one, so the text is kept for
    /// its columns, on each thread, with the names that it was made of, since another table or column may come to
    /// stand where one that is gone stood.
    static const QString& ownFields(const Query::Parts& query, std::size_t count)
    {
        const Columns& columns = query.shape->columns();
        struct KeptForColumns {
            const Table* table = nullptr;
            QString tableName;
            std::vector<const Column*> columns;
            QStringList names;
            QString text;
        };
        thread_local QHash<size_t, KeptForColumns> byColumns;
        size_t key = qHashMulti(qHash(query.table), count);
        for (std::size_t at = 0; at < count; ++at)
            key = qHashMulti(key, columns[at].get());
        const auto same = [&](const KeptForColumns& made) {
            if (made.table != query.table || made.columns.size() != count || made.tableName != query.table->name())
                return false;
            for (std::size_t at = 0; at < count; ++at) {
                if (made.columns[at] != columns[at].get() || made.names[qsizetype(at)] != columns[at]->name())
                    return false;
            }
            return true;
        };
        if (auto found = byColumns.find(key); found != byColumns.end() && same(*found))
            return found->text;
        if (byColumns.size() > 256)
            byColumns.clear();
        KeptForColumns& made = byColumns[key];
        made = {query.table, query.table->name(), {}, {}, {}};
        const QString firstPrefix = prefixOf(*query.table) + u'"';
        for (std::size_t at = 0; at < count; ++at) {
            made.columns.push_back(columns[at].get());
            made.names.append(columns[at]->name());
            made.text.append(firstPrefix).append(columns[at]->name()).append(u'"').append(u',');
        }
        return made.text;
    }

    /// The columns of a view's row, each after a comma, as `firstBeside` writes them before its row id; kept like
    /// `plainFields`, since the extension rows are read at every step of a record screen.
    const QString& besideFields(const View& view) const
    {
        struct Kept {
            std::weak_ptr<const Shape> shape;
            QString text;
        };
        thread_local QHash<const View*, Kept> kept;
        const std::shared_ptr<const Shape> shape = view.base.shape();
        if (auto found = kept.find(&view); found != kept.end() && found->shape.lock() == shape)
            return found->text;
        if (kept.size() > 256)
            kept.clear();
        const QString prefix = prefixOf(view.table());
        QString text;
        for (const ColumnRef column : shape->columns())
            text.append(u',').append(prefix).append(quotedName(column->name()));
        Kept& made = kept[&view];
        made = {shape, std::move(text)};
        return made.text;
    }

    QString orderBy(const Query::Parts& query) const
    {
        if (&query == taken_)
            return {};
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
        if ((!query.limit && query.offset == 0) || &query == taken_)
            return {};
        // The limit is spelt out because a kept statement is planned by it.
        const QString limit = " LIMIT " + QString::number(query.limit.value_or(std::numeric_limits<qint32>::max()));
        current_ = nullptr;
        byKey_ = false;
        return query.offset == 0 ? limit : limit + " OFFSET " + bind(query.offset);
    }

    const Dialect& dialect_;
    std::vector<Value> values_;
    /// Within a NOT, where a test that is neither true nor false would not pass.
    bool negated_ = false;
    /// The row id that the next query's rows must have, as `from` writes it: the first of a step's stretches.
    QString picked_;
    /// A condition of the engine's own that the next query's rows must meet too, as `from` writes it.
    QString holds_;
    /// The query whose one row `from` took last, in a subquery with its order and limit (`rowThenLookUps`), which the
    /// statement does not write again.
    const Query::Parts* taken_ = nullptr;
    /// The tables in scope, those of the innermost query last.
    std::vector<Source> sources_;
    const Table* first_ = nullptr;
    /// While the condition of an outer join is written: the only table whose indexes can serve it.
    const Table* soughtIn_ = nullptr;
    /// While the conditions are written: the tables that they name.
    bool asking_ = false;
    mutable QSet<const Table*> asked_;
    /// Lookups in scope that the statement leaves out.
    QSet<const Table*> idle_;
    /// While a statement to be kept is written: the conditions that the skeleton walked, the one being written, the
    /// query among several that it belongs to, and whether the value bound is formed as a sort key.
    bool recording_ = false;
    /// While an update's settings are written: the assignment's place.
    int assigning_ = -1;
    /// While the rows after a step's row are written: the key's place, or the number of keys for the row id.
    int following_ = -1;
    const std::vector<const Condition::Node*>* conditions_ = nullptr;
    std::vector<KeptStatement::Source> recorded_;
    const Condition::Node* current_ = nullptr;
    int query_ = 0;
    bool byKey_ = false;
    int slot_ = 0;
    /// The first matches' columns, each noted as the statement names it.
    mutable std::vector<Chosen> chosen_;
};

/// The tokens and names that decide the text of a statement of one table, and of the tables that it looks up by their
/// columns, whose conditions only compare its columns with values, with row ids or with the looked-up tables' columns,
/// negate or join such tests, or ask whether a table holds any row that passes such tests: whatever the values, such a
/// statement is written the same. False for any other. The conditions whose values it binds are added in the order of
/// the walk.
class Skeleton {
public:
    Skeleton(const Dialect& dialect, KeptStatement& kept, std::vector<const Condition::Node*>& conditions)
        : dialect_(dialect), kept_(kept), conditions_(conditions)
    {
    }

    bool add(const Query::Parts& query)
    {
        table_ = query.table;
        if (!table_ || !query.following.stretches.empty() || !query.cuts.empty())
            return false;
        token(table_);
        kept_.names << table_->name() << table_->container();
        scope_ = {table_};
        token(query.joins.size());
        for (const Join& joined : query.joins) {
            if (!lookUp(joined))
                return false;
        }
        // A whole record's columns would cost more to walk than to write; its shape, which the statement holds, stands
        // for them.
        const Columns& shown = query.shape->columns();
        if (shown.size() > narrowShape) {
            token(query.shape.get());
            kept_.shapes.push_back(query.shape);
        } else {
            token(shown.size());
            for (const ColumnRef each : shown) {
                if (!column(*each))
                    return false;
            }
        }
        token(query.grouping.has_value());
        if (query.grouping) {
            for (const Columns* columns : {&query.grouping->keys, &query.grouping->sums}) {
                token(columns->size());
                for (const ColumnRef each : *columns) {
                    if (!column(*each))
                        return false;
                }
            }
            token(query.grouping->count.get());
        }
        token(query.order.size());
        for (const SortKey& key : query.order) {
            if (!column(*key.column, true))
                return false;
            token(key.descending);
        }
        token(query.backwards);
        token(query.limit.has_value());
        token(query.limit.value_or(0));
        token(query.offset != 0);
        if (query.offset != 0)
            kept_.names << dialect_.castFor(query.offset);
        // The rows after a step's row, sought as one range: its keys, then its row id.
        token(query.following.keys.size());
        for (const auto& [key, value] : query.following.keys) {
            if (!column(*key, true))
                return false;
            kept_.names << dialect_.castFor(value);
        }
        if (!query.following.keys.empty())
            kept_.names << dialect_.castFor(query.following.id);
        return condition(query.where) && condition(query.following.condition);
    }

    /// An update's or a delete's: its table, each assigned column with the column that it is added to, if any, and
    /// the cast of what is added, or else whether the statement writes its sort key and writes it as null (for a text
    /// of the ASCII range, whose own order is its key's), and its condition.
    bool addWrite(const Table& table, const std::vector<Assignment>& assignments, const Condition& where)
    {
        table_ = &table;
        token(&table);
        kept_.names << table.name() << table.container();
        scope_ = {&table};
        token(assignments.size());
        for (const auto& [assigned, value, plus] : assignments) {
            if (!column(*assigned))
                return false;
            token(bool(plus));
            if (plus) {
                if (!column(*plus))
                    return false;
                kept_.names << dialect_.castFor(value);
                continue;
            }
            const bool keyed = dialect_.hasKeyColumn(*assigned);
            token(keyed);
            if (keyed)
                token(isAscii(value.as<QString>()));
            for (const KeptCopy& copy : table.keptCopies()) {
                if (copy.key.is(*assigned))
                    token(!dialect_.copyOfWrittenCode(table, copy, {}).isEmpty());
            }
        }
        return condition(where);
    }

private:
    template <class T>
    void token(T value)
    {
        if constexpr (std::is_pointer_v<T>)
            kept_.skeleton.push_back(quintptr(value));
        else
            kept_.skeleton.push_back(quintptr(qint64(value)));
    }

    /// A lookup of a table's first row that matches. The statement compares a looked-up text by the copy that the
    /// table keeps of it, where the stored table has that copy.
    bool lookUp(const Join& joined)
    {
        if (joined.kind != Join::Kind::FirstMatch)
            return false;
        token(joined.table);
        kept_.names << joined.table->name() << joined.table->container();
        for (const KeptCopy& copy : table_->keptCopies()) {
            if (copy.source->table() == joined.table)
                token(dialect_.storesKeptCopy(*table_, copy));
        }
        scope_.push_back(joined.table);
        token(joined.order.size());
        for (const auto& [key, descending] : joined.order) {
            if (!column(*key, true))
                return false;
            token(descending);
        }
        return condition(joined.on);
    }

    /// A column of a table in scope, or a free one; with `keyed`, as its sort key if it has one beside it.
    bool column(const Column& column, bool keyed = false)
    {
        if (column.table() && std::ranges::find(scope_, column.table()) == scope_.end())
            return false;
        token(&column);
        token(int(column.type()));
        token(column.table() && column.table()->isIndexed(column));
        token(column.table() && keyed && column.isText() && dialect_.hasKeyColumn(column));
        kept_.names << column.name();
        return true;
    }

    bool condition(const Condition& condition)
    {
        if (!condition.node()) {
            token(0);
            return true;
        }
        const auto& predicate = condition.node()->predicate;
        token(predicate.index() + 1);
        if (const auto* both = std::get_if<Both>(&predicate))
            return this->condition(both->a) && this->condition(both->b);
        if (const auto* either = std::get_if<Either>(&predicate))
            return this->condition(either->a) && this->condition(either->b);
        // A negation changes only how a subquery's single row is compared, and a list of a subquery's rows is not
        // walked.
        if (const auto* negated = std::get_if<Not>(&predicate))
            return this->condition(negated->condition);
        if (const auto* any = std::get_if<AnyRow>(&predicate))
            return anyRow(any->query.parts());
        if (std::holds_alternative<Never>(predicate))
            return true;
        conditions_.push_back(condition.node());
        if (const auto* value = std::get_if<AgainstValue>(&predicate)) {
            token(int(value->relation));
            kept_.names << dialect_.castFor(value->value);
            return column(*value->column, true);
        }
        if (const auto* start = std::get_if<StartsWith>(&predicate))
            return column(*start->column, true);
        if (const auto* row = std::get_if<AgainstRowId>(&predicate)) {
            token(int(row->relation));
            kept_.names << dialect_.castFor(row->id);
            return true;
        }
        if (const auto* columns = std::get_if<AgainstColumn>(&predicate)) {
            token(int(columns->relation));
            return column(*columns->column, true) && column(*columns->other, true);
        }
        // A list is written with as many places as the engine gives its number of values, or as one packed value.
        if (const auto* among = std::get_if<AmongValues>(&predicate)) {
            const std::size_t places = dialect_.placesAmong(among->values.size(), *among->column);
            token(places);
            for (std::size_t place = 0; place < places; ++place)
                kept_.names << dialect_.castFor(among->values[std::min(place, among->values.size() - 1)]);
            return column(*among->column, true);
        }
        // Its length is written into the text.
        if (const auto* length = std::get_if<HasLength>(&predicate)) {
            token(length->length);
            return column(*length->column);
        }
        return false;
    }

    /// Whether a query finds any row, written of its table and condition alone: its columns, order and limit are not.
    /// The tables outside stay in scope for its condition to name. Not one that looks others up, since a lookup may
    /// compare by copies that a table outside keeps, nor one that groups or follows a row.
    bool anyRow(const Query::Parts& query)
    {
        if (!query.table || !query.joins.empty() || query.grouping || query.following.condition.node() ||
            !query.following.keys.empty() || !query.following.stretches.empty())
            return false;
        token(query.table);
        kept_.names << query.table->name() << query.table->container();
        scope_.push_back(query.table);
        const bool walked = condition(query.where);
        scope_.pop_back();
        return walked;
    }

    const Dialect& dialect_;
    KeptStatement& kept_;
    std::vector<const Condition::Node*>& conditions_;
    const Table* table_ = nullptr;
    /// The table and those looked up so far.
    std::vector<const Table*> scope_;
};

/// What a statement written once is made of its queries.
enum class Written : quintptr { Select, FirstOfNearestStretch, PageOfStretches, Update, Delete };

/// The statement of those queries, or of that update or delete, as `write` writes it, made once for the dialect where
/// its text is the same whatever its values: then only its values are taken from the queries or the assignments.
Sql writtenOnce(const Dialect& dialect, Written kind, const std::vector<const Query::Parts*>& queries,
                const std::function<Sql(SqlWriter&)>& write, const std::function<bool(Skeleton&)>& walk = {},
                const std::vector<Assignment>& assignments = {})
{
    KeptStatement made;
    // Room for a statement of a few dozen columns and tests, so that the walk seldom grows them as it goes.
    made.skeleton.reserve(128);
    made.skeleton = {quintptr(kind), quintptr(queries.size())};
    made.names.reserve(32);
    std::vector<const Condition::Node*> conditions;
    Skeleton skeleton(dialect, made, conditions);
    const bool walked =
        walk ? walk(skeleton)
             : std::ranges::all_of(queries, [&](const Query::Parts* query) { return skeleton.add(*query); });
    if (!walked) {
        SqlWriter writer(dialect);
        return write(writer);
    }
    const std::size_t key = qHashRange(made.skeleton.begin(), made.skeleton.end());
    QHash<std::size_t, KeptStatement>& kept = dialect.keptStatements();
    if (const auto found = kept.constFind(key);
        found != kept.cend() && found->skeleton == made.skeleton && found->names == made.names) {
        Sql sql{found->text, {}};
        sql.values.reserve(found->values.size());
        for (const KeptStatement::Source& source : found->values)
            sql.values.push_back(SqlWriter::valueFrom(dialect, source, conditions, queries, assignments));
        return sql;
    }
    SqlWriter writer(dialect);
    writer.record(conditions);
    Sql sql = write(writer);
    if (const auto* sources = writer.recorded(); sources && sources->size() == sql.values.size()) {
        if (kept.size() > 512)
            kept.clear();
        made.text = sql.text;
        made.values = *sources;
        kept.insert(key, std::move(made));
    }
    return sql;
}

} // namespace

Sql selectSql(const Dialect& dialect, const Query& query)
{
    return writtenOnce(dialect, Written::Select, {&query.parts()},
                       [&](SqlWriter& writer) { return writer.select(query.parts()); });
}

Sql selectHoldingSql(const Dialect& dialect, const Query& query, const QString& holds)
{
    return SqlWriter(dialect).selectHolding(query.parts(), holds);
}

Sql selectWithinSql(const Dialect& dialect, const Query& query, const Ranges& ranges, const QString& holds)
{
    return SqlWriter(dialect).selectWithin(query.parts(), ranges, holds);
}

Sql firstValuesSql(const Dialect& dialect, const std::vector<Query>& queries)
{
    return SqlWriter(dialect).firstValues(queries);
}

Sql firstAfterSql(const Dialect& dialect, const Query& query)
{
    const Query::Parts& step = query.parts();
    // On a server a step whose keys go one way is one range, written once for its shape.
    if (dialect.answersOverTheWire() && !step.following.keys.empty() && dialect.seeksRowComparisons()) {
        const Query::Parts whole = SqlWriter::asOneRange(step);
        return writtenOnce(dialect, Written::Select, {&whole}, [&](SqlWriter& writer) { return writer.select(whole); });
    }
    if (dialect.answersOverTheWire() || step.following.stretches.empty())
        return SqlWriter(dialect).firstAfter(step);
    // Written once for its queries, as a record's screen steps on and on.
    const std::vector<Query::Parts> parts = SqlWriter::nearestStretchParts(step);
    std::vector<const Query::Parts*> walked;
    for (const Query::Parts& part : parts)
        walked.push_back(&part);
    return writtenOnce(dialect, Written::FirstOfNearestStretch, walked,
                       [&](SqlWriter& writer) { return writer.firstOfNearestStretch(parts); });
}

std::optional<Sql> pageAfterSql(const Dialect& dialect, const Query& query)
{
    const Query::Parts& page = query.parts();
    if (dialect.answersOverTheWire()) {
        if (page.following.keys.empty() || !dialect.seeksRowComparisons())
            return std::nullopt;
        const Query::Parts whole = SqlWriter::asOneRange(page);
        return writtenOnce(dialect, Written::Select, {&whole}, [&](SqlWriter& writer) { return writer.select(whole); });
    }
    // The stretches are merged by the first table's row id after the keys: not where a join may repeat a row.
    const std::optional<Order> keys = SqlWriter::mergedKeys(page);
    if (!keys || std::ranges::any_of(page.joins, [](const Join& join) { return join.kind != Join::Kind::FirstMatch; }))
        return std::nullopt;
    const std::vector<Query::Parts> parts = SqlWriter::pageStretchParts(page);
    std::vector<const Query::Parts*> walked;
    for (const Query::Parts& part : parts)
        walked.push_back(&part);
    return writtenOnce(dialect, Written::PageOfStretches, walked,
                       [&](SqlWriter& writer) { return writer.pageOfStretches(parts, *keys); });
}

Sql firstBesideSql(const Dialect& dialect, const Query& query, const std::vector<const View*>& singles)
{
    return SqlWriter(dialect).firstBeside(query.parts(), singles);
}

Sql countSql(const Dialect& dialect, const Query& query)
{
    return SqlWriter(dialect).count(query.parts());
}

Sql updateSql(const Dialect& dialect, const Table& table, const std::vector<Assignment>& assignments,
              const Condition& where)
{
    return writtenOnce(
        dialect, Written::Update, {}, [&](SqlWriter& writer) { return writer.update(table, assignments, where); },
        [&](Skeleton& skeleton) { return skeleton.addWrite(table, assignments, where); }, assignments);
}

Sql deleteSql(const Dialect& dialect, const Table& table, const Condition& where)
{
    return writtenOnce(
        dialect, Written::Delete, {}, [&](SqlWriter& writer) { return writer.remove(table, where); },
        [&](Skeleton& skeleton) { return skeleton.addWrite(table, {}, where); });
}

} // namespace kesta
