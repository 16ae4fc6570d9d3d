#pragma once

#include "platform/core/error.h"
#include "platform/db/catalogue.h"
#include "platform/db/rows.h"

#include <optional>

namespace kesta {

class Connection;

/// A write that did not go through: a unique key, a number too wide, a conflict, a full disk.
class WriteError : public Error {
public:
    WriteError(const QString& message, const Table* table) : Error(message), table_(table) {}
    const Table* table() const { return table_; }

private:
    const Table* table_;
};

/// Another workstation changed or deleted the row since it was read.
class ConflictError : public WriteError {
public:
    using WriteError::WriteError;
};

/// Reading, inside or outside a transaction. A function that only reads takes `const Reader&`.
/// Every call is finished when it returns: no statement stays open.
class Reader {
public:
    Rows rows(const Query& query) const;
    std::optional<Row> first(const Query& query) const;
    /// The rows of each query, read as `rows` reads them; those that do not depend on one another's answers go to a
    /// server in one message.
    std::vector<Rows> rowsTogether(const std::vector<Query>& queries) const;
    /// Inside a transaction on a server: sends the query's read to go with the next statement that waits, so that
    /// `rows` of the same query after that takes its answer without a wait of its own, unless the transaction wrote the
    /// query's table meanwhile. On a file, or outside a transaction, nothing.
    void readWithNext(const Query& query) const;
    /// Whether each statement waits for a server's answer, so that reads sent together save the waits.
    bool answersOverTheWire() const;
    /// The first row of the query and, in the same order as the views, the first row of each view that belongs to it
    /// by the view's parameter, or a new empty row where it has none: a record with its extension rows. In one
    /// statement, a step's stretches and all, where each view is of a plain table keyed by a column of the query's
    /// own.
    struct Beside {
        Row row;
        std::vector<Row> singles;
    };
    /// Reads that need nothing of another read's answer, to go with it: the queries, and once read, the rows of each,
    /// read as `rows` reads them.
    struct Alongside {
        std::vector<Query> queries;
        std::vector<Rows> found;
    };
    /// With `alongside`, its queries go to a server in the same message as the record's statement.
    std::optional<Beside> firstBeside(const Query& query, const std::vector<const View*>& singles,
                                      Alongside* alongside = nullptr) const;
    /// The rows of the first of the queries that finds any, each read as `rows` reads it, and its place among them;
    /// none, and the place of the last, where none finds any. The queries give the same columns. On a server they are
    /// all sent in one message, each read whole, so that each must be one that an index serves; on a file one after the
    /// other, up to the first that finds any.
    struct FirstFinding {
        Rows rows;
        std::size_t query = 0;
    };
    FirstFinding firstFinding(const std::vector<Query>& queries) const;
    /// The first column of each query's first row, the column's empty value where it has none, in one statement. Each
    /// query is of one table, with one column, and one that an index serves, as the ends of a column's stored values.
    std::vector<Value> firstValues(const std::vector<Query>& queries) const;
    /// Hands over one row after the other without keeping them, for results too large to hold. Saves of other
    /// workstations may have to wait for its end, so `visit` neither asks the user nor begins a transaction.
    void forEach(const Query& query, const std::function<void(const Row&)>& visit) const;
    /// As `forEach`, for a visit that sends nothing to the data itself. Inside a transaction, where `forEach` fetches
    /// the rows a part at a time by a cursor so that a visit that writes holds no more than a part, a server then sends
    /// them as it reads them, in the one round trip of their statement. A visit that does send something first has the
    /// rest of the answer taken into memory, and one that throws has the rest passed over, the transaction going on.
    void forEachSendingNothing(const Query& query, const std::function<void(const Row&)>& visit) const;
    /// Whether the engine plans the statement of `forEach` for the values bound to it, so that a condition that takes
    /// in every stored value leads it to walk no index.
    bool plansStreamsForValues() const;
    qint64 count(const Query& query) const;
    bool exists(const Query& query) const;

    /// The first row of the column's table that holds the value there.
    std::optional<Row> find(const Column& key, const Value& value) const;
    /// The row as it is stored now, with all its table's columns; nothing if it is gone.
    std::optional<Row> reread(const Row& row) const;
    /// One column of the first row of its table that matches; the empty value if none does.
    Value lookUpValue(const Column& column, const Condition& where) const;
    template <class T>
    T lookUp(const TypedColumn<T>& column, const Condition& where) const
    {
        return lookUpValue(column, where).template as<T>();
    }

    // Over the rows of the column's table; the empty value when there are none.
    Decimal sum(const NumberColumn& column, const Condition& where = {}) const;
    Value lowest(const Column& column, const Condition& where = {}) const;
    Value highest(const Column& column, const Condition& where = {}) const;

    /// For the other parts of the data engine.
    const std::shared_ptr<Connection>& connection() const { return connection_; }

protected:
    explicit Reader(std::shared_ptr<Connection> connection);
    std::shared_ptr<Connection> connection_;
};

/// Where the containers are.
struct Location {
    /// The folder of the container files.
    QString folder;
    /// A PostgreSQL URL; when given, the containers are schemas there.
    QString url;
    /// Containers that lie in another program's folder, by name.
    QHash<QString, QString> linked;
};

/// One workstation's connection to all containers.
class Database : public Reader {
public:
    /// Opens the containers that exist; it creates none.
    Database(const Location& location, std::vector<const Container*> containers);
    explicit Database(std::shared_ptr<Connection> connection);
    Database(const Database&) = delete;
    ~Database();

    const Location& location() const;
    const std::vector<const Container*>& containers() const;
    /// The containers that are not linked.
    std::vector<const Container*> ownContainers() const;

    /// Lets go of the data, so that files can be moved. Locks stay; any other use throws until `reopen`.
    void close();
    void reopen();

    /// Called again and again while another workstation keeps us waiting, with the milliseconds waited so far, and with
    /// -1 when the wait is over. Returning false gives up, which throws Cancelled; after that each wait tries once
    /// without pausing before it asks, until the handler agrees to wait again.
    void setWaitHandler(std::function<bool(int waited)> handler);
    bool inTransaction() const;
    /// Changes whenever a write transaction begins on this connection.
    quint64 writesBegun() const;
    /// Whether a write transaction of this connection begun after the `writesBegun` count `since` may have written
    /// the table.
    bool writtenSince(const Table& table, quint64 since) const;
};

/// What to do when another workstation changed a column that this write changes too.
enum class OnConflict { Overwrite, Fail };

/// Sets a column to a value or, where `plus` names a number column of the same table, to what that column holds in
/// the row as it stands when the statement runs, plus the value: a count raised so counts every other desk's raise.
struct Assignment {
    ColumnRef column;
    Value value;
    ColumnRef plus = {};

    /// The number column raised where it stands by the step.
    static Assignment raised(const NumberColumn& column, Decimal step) { return {column, step, column}; }
};

/// Holds the one writer lock from its construction. Unless it is committed, its end rolls everything back.
/// Nothing may ask the user while one is open. Rows remember being written even if the transaction is then rolled
/// back, so whoever wants to try again writes copies. A transaction begun inside another is undone on its own, but
/// stands only if the outer one is committed too.
class Transaction : public Reader {
public:
    explicit Transaction(Database& database);
    /// Of a kind that repeats, such as one screen's save: a server takes ahead, as the transaction begins, the row ids
    /// of as many new rows of each table as the last transaction of the kind added on this connection.
    Transaction(Database& database, const QString& kind);
    /// Begun with reads whose answers decide what it writes, read under its writer lock as any of its reads are, and
    /// on a server in the round trip of its beginning. `found` is given the rows of each query, as `rowsTogether`
    /// reads them.
    Transaction(Database& database, const std::vector<Query>& first, std::vector<Rows>& found,
                const QString& kind = {});
    Transaction(const Transaction&) = delete;
    ~Transaction();

    /// Inserts a new row, or writes the changed columns of a stored one; the row then holds what was stored.
    /// Columns of other tables and free columns are passed over. A stored row that is gone is a conflict in either
    /// mode.
    void save(Row& row, OnConflict mode = OnConflict::Overwrite);
    /// Deletes the rows that were removed, then saves each row.
    void save(Rows& rows, OnConflict mode = OnConflict::Overwrite);
    /// The same for rows that this transaction read itself, under its writer lock, and has not removed since: no other
    /// workstation can have removed them, so a server is sent each one's write without waiting to see it reach its
    /// row, and a failure shows at the latest at the commit.
    void saveRead(Rows& rows);
    /// Stores the values as a new row.
    void insert(const Row& row);
    void remove(const Row& row);

    /// These return the number of rows they reached.
    qint64 update(const Table& table, const std::vector<Assignment>& assignments, const Condition& where);
    qint64 remove(const Table& table, const Condition& where);
    /// An update that the transaction may come to want, sent to go with the next statement that waits, so that
    /// `takeUpdate` of the same under the same key later waits for nothing. `what` says which update it is, in the
    /// caller's words, and `undo` and `undoWhere` put back what it changes. One that no `takeUpdate` takes is undone
    /// in the round trip of the commit, so that the commit keeps nothing of it. Only on a server, in a transaction
    /// that is not inside another: false where nothing was sent.
    bool updateAhead(const QString& key, const QString& what, const Table& table,
                     const std::vector<Assignment>& assignments, const Condition& where,
                     const std::vector<Assignment>& undo, const Condition& undoWhere);
    /// As `update`, where the update sent ahead under the key is `what` with its answer, which then stands with this
    /// transaction. One that is another is undone first.
    qint64 takeUpdate(const QString& key, const QString& what, const Table& table,
                      const std::vector<Assignment>& assignments, const Condition& where);
    /// An update whose count the caller does not read: a server is sent it without waiting for its answer, and a
    /// failure of it shows at the latest at the commit.
    void updateUncounted(const Table& table, const std::vector<Assignment>& assignments, const Condition& where);
    /// An update that gives back the rows that it reached, holding the columns asked of each as the update left
    /// them, in the same statement.
    Rows updateReturning(const Table& table, const std::vector<Assignment>& assignments, const Condition& where,
                         const Columns& returned);
    /// The same for rows that only what follows the commit reads: a server is sent it with the commit, and `reached`
    /// holds them once the commit is through.
    void updateReturningAfterwards(const Table& table, const std::vector<Assignment>& assignments,
                                   const Condition& where, const Columns& returned, Rows& reached);

    void commit();

private:
    /// Throws once the transaction is committed.
    Connection& writer() const;
    void save(Row& row, OnConflict mode, bool answered);
    void updateReturning(const Table& table, const std::vector<Assignment>& assignments, const Condition& where,
                         const Columns& returned, Rows& reached, bool now);

    bool open_ = true;
};

} // namespace kesta
