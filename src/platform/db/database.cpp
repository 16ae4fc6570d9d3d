/*
 * Reads rows by turning queries into SQL for the connection's dialect and filling rows from the
 * fields that come back. Lookups such as find() and lowest() narrow a query and go through
 * first(), which goes through rows(), where a read that follows a given row is split into
 * stretches. Several queries can be sent together, each with a visit that fills its own result.
 * Transaction takes the Database's own connection, so both read through the same one. Fields are
 * read by position: a row's columns in the order of its shape, then its row id.
 */
#include "platform/db/database.h"

#include "platform/db/engine/connection.h"
#include "platform/db/engine/query_parts.h"
#include "platform/db/engine/sql_writer.h"
#include "platform/db/postgres/postgres_connection.h"
#include "platform/db/sqlite/sqlite_connection.h"

namespace kesta {

// Leaves `field` just past the row, so rows joined in one statement can be read one after the
// other. Three columns from field 0 take 0 to 2, the row id is 3, and the next row begins at 4.
Row rowAt(const Fields& fields, const std::shared_ptr<const Shape>& shape, int& field)
{
    QList<Value> values;
    values.reserve(qsizetype(shape->columns().size()));
    for (const ColumnRef column : shape->columns())
        values.append(fields.value(field++, column->type()));
    return Row(shape, std::move(values), fields.integer(field++));
}

namespace {

Row rowOf(const Fields& fields, const std::shared_ptr<const Shape>& shape)
{
    int field = 0;
    return rowAt(fields, shape, field);
}

/// Whether a view's row can be sought beside the query's in its statement.
bool joinsTo(const View& view, const Query& query)
{
    const Query::Parts& base = view.base.parts();
    const View::Parameter& link = view.parameter;
    // The view must be tied to the query's table by an equal column, and its own table must not be
    // in the query already. Its base must also be the bare table: a filter, order, grouping or
    // limit of its own sends it to a separate statement in firstBeside().
    return link.column && link.master && link.match == View::Match::Equal && link.column->table() == base.table &&
           link.master->table() == query.parts().table &&
           std::ranges::none_of(query.parts().joins, [&](const Join& join) { return join.table == base.table; }) &&
           base.table != query.parts().table && base.joins.empty() && !base.where.node() && base.order.empty() &&
           !base.grouping && base.cuts.empty() && !base.limit && base.offset == 0;
}

void appendRows(Connection& connection, const Query& query, Rows& rows)
{
    connection.select(selectSql(connection.dialect(), query),
                      [&](const Fields& fields) { rows.add(rowOf(fields, rows.shape())); });
}

Query atMostOne(const Query& query)
{
    // Never raises a limit: none becomes 1, 50 becomes 1, and 0 stays 0.
    return query.limit(std::min<qint64>(query.parts().limit.value_or(1), 1));
}

Query fromTableOf(const Column& column)
{
    if (!column.table())
        throw Error(QString("欄位 %1 不屬於任何資料表").arg(column.name()));
    return from(*column.table());
}

Value firstValue(const Reader& reader, const Query& query, const Column& column)
{
    // Where no row is found the answer is the column's empty value, so a caller cannot tell a
    // missing row from an empty column.
    const auto row = reader.first(query.select({column}));
    return row ? row->value(column) : column.emptyValue();
}

std::shared_ptr<Connection> openConnection(const Location& location, Connection::Containers containers)
{
    // Without a URL the location is opened with SQLite, otherwise with PostgreSQL.
    const auto connection = location.url.isEmpty() ? sqliteConnection(location, std::move(containers))
                                                   : postgresConnection(location, std::move(containers));
    connection->open();
    return connection;
}

} // namespace

Reader::Reader(std::shared_ptr<Connection> connection) : connection_(std::move(connection)) {}

Rows Reader::rows(const Query& query) const
{
    const Query::Parts& parts = query.parts();
    Rows result(parts.shape);
    // Reads that follow no row, have no limit or skip an offset are one plain statement.
    // readWithNext() and addTogether() test for the same cases, so the three have to change
    // together.
    if (parts.following.stretches.empty() || !parts.limit || parts.offset > 0) {
        appendRows(*connection_, query, result);
        return result;
    }
    // A step or a page after a row goes stretch by stretch, so it costs the same however many rows share a key. A step
    // seeks the first row of each stretch in one statement, and so does a page, a page's worth of each: on a server a
    // round trip instead of one a stretch, on a file the files locked once instead of once a stretch.
    const auto add = [&](const Fields& fields) { result.add(rowOf(fields, result.shape())); };
    if (*parts.limit == 1 && parts.following.stretches.size() > 1) {
        connection_->select(firstAfterSql(connection_->dialect(), query), add);
        return result;
    }
    if (parts.following.stretches.size() > 1) {
        if (std::optional<Sql> page = pageAfterSql(connection_->dialect(), query)) {
            connection_->select(*page, add);
            return result;
        }
    }
    for (const Condition& stretch : parts.following.stretches) {
        if (result.size() == *parts.limit)
            break;
        Query::Parts piece = parts;
        // The piece keeps one stretch and an empty list, so it is read as a plain statement. With
        // a limit of 20 and 15 rows from the first stretch, the second is asked for 5.
        piece.following = {stretch, {}};
        piece.limit = *parts.limit - result.size();
        appendRows(*connection_, Query(std::move(piece)), result);
    }
    return result;
}

namespace {

/// Adds the statements of the queries and the visits that fill their rows, but for a step after a row, which goes its
/// own way, stretch by stretch, and is read at once.
void addTogether(const Reader& reader, const Dialect& dialect, const std::vector<Query>& queries,
                 std::vector<Rows>& result, std::vector<Sql>& statements, std::vector<Connection::Visit>& visits)
{
    // All results are added before any visit is made, because each visit keeps a reference into
    // the vector. The caller must not let `result` grow until the statements have been read.
    const std::size_t first = result.size();
    for (const Query& query : queries)
        result.emplace_back(query.parts().shape);
    for (std::size_t index = 0; index < queries.size(); ++index) {
        const Query::Parts& parts = queries[index].parts();
        Rows& rows = result[first + index];
        // Such a query adds no statement, so there can be fewer statements than queries. The
        // results still keep the order of the queries.
        if (!parts.following.stretches.empty() && parts.limit && parts.offset == 0) {
            rows = reader.rows(queries[index]);
            continue;
        }
        statements.push_back(selectSql(dialect, queries[index]));
        visits.emplace_back([&rows](const Fields& fields) { rows.add(rowOf(fields, rows.shape())); });
    }
}

} // namespace

std::vector<Rows> Reader::rowsTogether(const std::vector<Query>& queries) const
{
    std::vector<Rows> result;
    result.reserve(queries.size());
    std::vector<Sql> statements;
    std::vector<Connection::Visit> visits;
    addTogether(*this, connection_->dialect(), queries, result, statements, visits);
    connection_->selectTogether(statements, visits);
    return result;
}

Transaction::Transaction(Database& database, const std::vector<Query>& first, std::vector<Rows>& found,
                         const QString& kind)
    : Reader(database.connection())
{
    // A step after a row is read stretch by stretch, on its own: such reads come after the beginning.
    const auto steps = [](const Query& query) { return !query.parts().following.stretches.empty(); };
    // addTogether() reads such steps at once, which would be before the transaction had begun, so
    // begin() goes first here.
    if (std::ranges::any_of(first, steps)) {
        connection_->begin(Access::Write, kind);
        try {
            found = rowsTogether(first);
        } catch (...) {
            // No destructor runs for an object whose constructor throws, so the transaction is
            // ended here.
            connection_->rollBack();
            throw;
        }
        return;
    }
    found.clear();
    found.reserve(first.size());
    std::vector<Sql> statements;
    std::vector<Connection::Visit> visits;
    addTogether(*this, connection_->dialect(), first, found, statements, visits);
    connection_->beginWith(kind, statements, visits);
}

void Reader::readWithNext(const Query& query) const
{
    const Query::Parts& parts = query.parts();
    // Only what rows() would send as one plain statement is handed on ahead, with the same SQL;
    // for a read stretch by stretch this does nothing.
    if (parts.following.stretches.empty() || !parts.limit || parts.offset > 0)
        connection_->selectAhead(selectSql(connection_->dialect(), query), query.table());
}

bool Reader::answersOverTheWire() const
{
    return connection_->dialect().answersOverTheWire();
}

std::optional<Row> Reader::first(const Query& query) const
{
    const Rows found = rows(atMostOne(query));
    return found.empty() ? std::nullopt : std::optional(found[0]);
}

std::optional<Reader::Beside> Reader::firstBeside(const Query& query, const std::vector<const View*>& singles,
                                                  Alongside* alongside) const
{
    const bool others = alongside && !alongside->queries.empty();
    // The way without a join: the record first, alone or with the queries alongside, then a
    // statement for each view, because a view's query is made from the record found.
    const auto apart = [&]() -> std::optional<Beside> {
        std::optional<Row> row;
        if (others) {
            std::vector<Query> queries{atMostOne(query)};
            queries.insert(queries.end(), alongside->queries.begin(), alongside->queries.end());
            std::vector<Rows> found = rowsTogether(queries);
            if (!found[0].empty())
                row = found[0][0];
            // The record's query went first, so the results from the second on belong to
            // `alongside`. They are kept even when no record is found.
            alongside->found.assign(std::make_move_iterator(found.begin() + 1), std::make_move_iterator(found.end()));
        } else {
            row = first(query);
        }
        if (!row)
            return std::nullopt;
        Beside found{std::move(*row)};
        for (const View* view : singles) {
            const auto single = first(view->queryFor(found.row));
            // A view without a row gets a blank one, so singles[i] belongs to the i-th view.
            found.singles.push_back(single ? *single : Row(view->base.shape()));
        }
        return found;
    };
    // Joined, on either engine, the record and its extension rows are one statement that finds each on its index.
    if (singles.empty() || !std::ranges::all_of(singles, [&](const View* view) { return joinsTo(*view, query); }))
        return apart();
    const Query one = atMostOne(query);
    std::optional<Beside> found;
    // The record's fields come first, then each view's in the order of `singles`; `field` runs on
    // through them all.
    const auto take = [&](const Fields& fields) {
        int field = 0;
        found = Beside{rowAt(fields, one.shape(), field)};
        for (const View* view : singles) {
            Row single = rowAt(fields, view->base.shape(), field);
            found->singles.push_back(single.isNew() ? Row(view->base.shape()) : std::move(single));
        }
    };
    const Sql record = firstBesideSql(connection_->dialect(), one, singles);
    if (!others) {
        connection_->select(record, take);
        return found;
    }
    // Statements and visits are paired by position, so the record's two go in before addTogether()
    // adds the rest.
    std::vector<Sql> statements{record};
    std::vector<Connection::Visit> visits{take};
    alongside->found.clear();
    alongside->found.reserve(alongside->queries.size());
    addTogether(*this, connection_->dialect(), alongside->queries, alongside->found, statements, visits);
    connection_->selectTogether(statements, visits);
    return found;
}

Reader::FirstFinding Reader::firstFinding(const std::vector<Query>& queries) const
{
    if (queries.empty())
        throw Error("沒有要讀的查詢");
    const auto steps = [](const Query& query) { return !query.parts().following.stretches.empty(); };
    // On a file a statement waits for nothing, and those after the first that finds any are not read at all.
    if (queries.size() == 1 || !connection_->dialect().answersOverTheWire() || std::ranges::any_of(queries, steps)) {
        FirstFinding found{Rows(queries.front().shape())};
        for (const Query& query : queries) {
            found.rows = rows(query);
            if (!found.rows.empty())
                break;
            ++found.query;
        }
        // When nothing is found the count runs past the end: of three queries it reaches 3 and is
        // set back to 2, the last one, whose empty rows are returned.
        found.query = std::min(found.query, queries.size() - 1);
        return found;
    }
    // Each its own statement, all in one message: a server plans them for less than it plans them joined as one.
    std::vector<Rows> each = rowsTogether(queries);
    const auto first = std::ranges::find_if(each, [](const Rows& found) { return !found.empty(); });
    const std::size_t query = first == each.end() ? each.size() - 1 : std::size_t(first - each.begin());
    return {std::move(each[query]), query};
}

std::vector<Value> Reader::firstValues(const std::vector<Query>& queries) const
{
    std::vector<Value> values;
    values.reserve(queries.size());
    // Each query must select at least one column, whose empty value stands until the statement
    // gives a row.
    for (const Query& query : queries)
        values.push_back(query.shape()->columns().front()->emptyValue());
    if (queries.empty())
        return values;
    // The row has one field for each query, so field 2 is the first column of the third.
    connection_->select(firstValuesSql(connection_->dialect(), queries), [&](const Fields& fields) {
        for (std::size_t index = 0; index < queries.size(); ++index) {
            const Column& column = *queries[index].shape()->columns().front();
            values[index] = fields.value(int(index), column.type());
        }
    });
    return values;
}

void Reader::forEach(const Query& query, const std::function<void(const Row&)>& visit) const
{
    const auto shape = query.shape();
    const auto each = [&](const Fields& fields) { visit(rowOf(fields, shape)); };
    // Where one statement reads the data of one moment, or holds every container to its end, it needs no transaction
    // around it.
    if (!connection_->inTransaction() && connection_->streamsAlone()) {
        connection_->stream(selectSql(connection_->dialect(), query), each);
        return;
    }
    // Inside a transaction `whole` stays empty, and the read goes on to the snapshot below.
    if (const QString whole = connection_->inTransaction() ? QString() : connection_->readingEverything();
        !whole.isEmpty()) {
        connection_->stream(selectHoldingSql(connection_->dialect(), query, whole), each);
        return;
    }
    // A local object, so that it lasts until the stream is done and is released also when a visit
    // throws.
    const ReadSnapshot snapshot(*connection_);
    connection_->stream(selectSql(connection_->dialect(), query), each);
}

void Reader::forEachSendingNothing(const Query& query, const std::function<void(const Row&)>& visit) const
{
    if (!connection_->inTransaction()) {
        forEach(query, visit);
        return;
    }
    const auto shape = query.shape();
    connection_->streamSendingNothing(selectSql(connection_->dialect(), query),
                                      [&](const Fields& fields) { visit(rowOf(fields, shape)); });
}

bool Reader::plansStreamsForValues() const
{
    return connection_->streamsAlone();
}

qint64 Reader::count(const Query& query) const
{
    qint64 count = 0;
    connection_->select(countSql(connection_->dialect(), query),
                        [&](const Fields& fields) { count = fields.integer(0); });
    return count;
}

bool Reader::exists(const Query& query) const
{
    return count(atMostOne(query)) > 0;
}

std::optional<Row> Reader::find(const Column& key, const Value& value) const
{
    // The comparison normalises the value: a text loses its trailing blanks, and a blank seeks the
    // row whose key is empty.
    return first(fromTableOf(key).where(key == value));
}

std::optional<Row> Reader::reread(const Row& row) const
{
    const Table* table = row.shape()->table();
    if (!table || row.isNew())
        return std::nullopt;
    // The row comes back in the shape of a plain query on its table, whatever columns the given
    // one had, or not at all if its id is gone.
    return first(from(*table).where(hasRowId(row.id())));
}

Value Reader::lookUpValue(const Column& column, const Condition& where) const
{
    // No order is given, so nothing here decides which of several matching rows answers.
    return firstValue(*this, fromTableOf(column).where(where), column);
}

Decimal Reader::sum(const NumberColumn& column, const Condition& where) const
{
    // Grouping by no keys makes one group of all rows that pass, so the first row holds the total.
    return firstValue(*this, fromTableOf(column).where(where).groupBy({}, {column}), column).as<Decimal>();
}

Value Reader::lowest(const Column& column, const Condition& where) const
{
    // Rows with an empty value are ordered with the rest; a caller that wants the lowest filled
    // value excludes them in `where`.
    return firstValue(*this, fromTableOf(column).where(where).orderBy({column}), column);
}

Value Reader::highest(const Column& column, const Condition& where) const
{
    return firstValue(*this, fromTableOf(column).where(where).orderBy({column}).reversed(), column);
}

Database::Database(const Location& location, std::vector<const Container*> containers)
    : Reader(openConnection(location, std::move(containers)))
{
}

// Takes the connection as it is and does not open it, unlike the constructor above.
Database::Database(std::shared_ptr<Connection> connection) : Reader(std::move(connection)) {}

Database::~Database() = default;

const Location& Database::location() const
{
    return connection_->location();
}

const std::vector<const Container*>& Database::containers() const
{
    return connection_->containers();
}

std::vector<const Container*> Database::ownContainers() const
{
    std::vector<const Container*> own = containers();
    std::erase_if(own, [this](const Container* container) { return connection_->isLinked(container->name); });
    return own;
}

void Database::close()
{
    connection_->close();
}

void Database::reopen()
{
    // The connection object stays the same, so whoever shares it goes on with the reopened one.
    connection_->close();
    connection_->open();
}

void Database::setWaitHandler(std::function<bool(int waited)> handler)
{
    connection_->setWaitHandler(std::move(handler));
}

bool Database::inTransaction() const
{
    // Asks whether the connection is writing, which is not the inTransaction() that forEach() goes
    // by.
    return connection_->isWriting();
}

quint64 Database::writesBegun() const
{
    return connection_->writesBegun();
}

bool Database::writtenSince(const Table& table, quint64 since) const
{
    return connection_->writtenSince(table, since);
}

} // namespace kesta
