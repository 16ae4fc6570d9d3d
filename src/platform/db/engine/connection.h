#pragma once

#include "platform/core/progress.h"
#include "platform/db/engine/dialect.h"
#include "platform/db/lock.h"
#include "platform/db/typed_sql.h"

namespace kesta {

/// One row of an engine's answer, valid while it is being visited. A null reads as empty.
class Fields {
public:
    virtual Value value(int field, ColumnType type) const = 0;

    QString text(int field) const { return value(field, ColumnType::Memo).as<QString>(); }
    qint64 integer(int field) const { return value(field, ColumnType::Integer).as<Decimal>().toInt64(); }
    bool flag(int field) const { return value(field, ColumnType::Flag).as<bool>(); }

protected:
    ~Fields() = default;
};

/// The row of the shape whose columns the fields hold in its order from `field` on, then its row id; `field` is left
/// after them.
Row rowAt(const Fields& fields, const std::shared_ptr<const Shape>& shape, int& field);

/// The statement that inserts into a table. It names only the columns that some row has needed so far and leaves the
/// others to their defaults, since wide tables are mostly empty.
struct InsertPlan {
    /// Keeps the address under which the plan is filed from being used again.
    std::shared_ptr<const Shape> shape;
    /// By the columns' positions.
    std::vector<bool> named;
    /// The positions of the named columns, in their order.
    std::vector<int> positions;
    /// The positions of the columns whose hidden keys follow.
    std::vector<int> keyed;
    QString text;
    /// What the engine made of the text once, for the inserts that come with it: a server's insert with the row id
    /// given, and the table's name there. Emptied whenever the text changes.
    QString engineText, engineName;
    /// The shape of the new rows bound last, which a batch's rows share, with the place in its rows of each named
    /// column (-1 where they lack it) and the places of the table's columns that the plan leaves unnamed. Forgotten
    /// whenever the text changes.
    std::shared_ptr<const Shape> bound;
    std::vector<int> places, unnamed;
};

enum class Access {
    Read, ///< all containers as they are at one moment
    Write ///< holds the one writer lock
};

/// What SQLite and PostgreSQL each do in their own way. Failures throw an Error that names the cause.
class Connection : public std::enable_shared_from_this<Connection> {
public:
    using Visit = std::function<void(const Fields&)>;
    using Containers = std::vector<const Container*>;

    virtual ~Connection() = default;

    const Location& location() const { return location_; }
    const Containers& containers() const { return containers_; }
    bool isLinked(const QString& container) const;
    virtual const Dialect& dialect() const = 0;

    void open();
    void close();

    // Statements. Those that take Sql are prepared once and kept.
    virtual void select(const Sql& sql, const Visit& visit) = 0;
    /// Statements whose answers do not depend on one another, each answer handed to the visit of the same place. A
    /// server takes them in one message and answers them in one; a file answers them one by one.
    virtual void selectTogether(const std::vector<Sql>& statements, const std::vector<Visit>& visits);
    /// Inside a transaction, a read of the table to go with the next statement that waits, whose answer a `select` of
    /// the same statement after it then takes without waiting, unless the table was written meanwhile. A file does
    /// nothing.
    virtual void selectAhead(const Sql& /*sql*/, const Table& /*read*/) {}
    /// Like `select`, without holding the whole answer. Needs a transaction of either kind, unless its statement
    /// holds `readingEverything` or the engine `streamsAlone`.
    virtual void stream(const Sql& sql, const Visit& visit) = 0;
    /// As `stream` inside a transaction, for a visit that sends nothing of its own.
    virtual void streamSendingNothing(const Sql& sql, const Visit& visit) { stream(sql, visit); }
    /// Whether a stream outside a transaction is a statement sent on its own, which reads the data of one moment by
    /// itself and which the engine plans for the values bound to it.
    virtual bool streamsAlone() const { return false; }
    /// Outside a transaction: a condition that every row meets and that reads every container, so that a statement
    /// that holds it reads them all at one moment, from before its first row to its end, as a read transaction would;
    /// "" where the engine cannot do that in one statement.
    virtual QString readingEverything() const { return {}; }
    /// The number of rows reached.
    virtual qint64 write(const Table& table, const Sql& sql) = 0;
    /// A write whose count nobody reads. A server may take it with the next statement that waits for its answer,
    /// which then fails in its place.
    virtual void writeUnanswered(const Table& table, const Sql& sql) { write(table, sql); }
    /// A write whose statement gives back the rows that it reached, each handed to the visit.
    virtual void writeReturning(const Table& table, const Sql& sql, const Visit& visit) = 0;
    /// The same for rows that only what follows the commit reads: a server may take it with the commit, the visit
    /// then called in its round trip.
    virtual void writeReturningAfterwards(const Table& table, const Sql& sql, const Visit& visit)
    {
        writeReturning(table, sql, visit);
    }
    /// A write of one row, which calls `missed` where it reached none. A server may take it with the next statement
    /// that waits for its answer, which then fails in its place, and the commit at the latest.
    virtual void writeRow(const Table& table, const Sql& sql, const std::function<void()>& missed)
    {
        if (write(table, sql) == 0)
            missed();
    }
    /// Inside the outermost write transaction, an update that the transaction may come to want, such as a counter's
    /// move: a server sends it to go with the next statement that waits, and a file sends nothing. `what` tells it
    /// from another update under the same key, and `undo` gives the statement that puts back what it changed: one that
    /// `takeWriteAhead` never takes is undone in the round trip of the commit, where it reached any row, so that the
    /// commit keeps nothing of it. False where nothing was sent.
    virtual bool writeAhead(const QString& /*key*/, const QString& /*what*/, const Table& /*table*/, const Sql& /*sql*/,
                            std::function<Sql()> /*undo*/)
    {
        return false;
    }
    /// The rows that the update sent ahead under the key reached, where it is `what`: it then stands with the
    /// transaction that takes it, and falls back to nobody's where that transaction is rolled back inside another. One
    /// that is not `what` is undone first. None where nothing was sent under the key or it was taken already, or the
    /// server never ran it, as when the writer lock had to be waited for.
    virtual std::optional<qint64> takeWriteAhead(const QString& /*key*/, const QString& /*what*/)
    {
        return std::nullopt;
    }
    virtual RowId insert(const Table& table, const Sql& sql) = 0;
    /// Does what the connection's first write to the table does to the connection's own structure, if anything.
    virtual void readyToWrite(const Table& /*table*/) {}
    /// An insert whose row id nobody reads. A server may take it with the next statement that waits for its answer,
    /// which then fails in its place.
    virtual void insertUnanswered(const Table& table, const Sql& sql) { insert(table, sql); }
    /// The same, with the row's values written straight into the engine's binding.
    virtual void insertRowUnanswered(const Table& table, const BoundSql& sql) { insertUnanswered(table, sql.listed()); }
    /// A run of inserts into one table finds its plan once.
    InsertPlan& insertPlanOf(const Table& table)
    {
        const Shape* shape = table.shape().get();
        if (shape != lastPlanned_.first)
            lastPlanned_ = {shape, &insertPlans_[shape]};
        return *lastPlanned_.second;
    }
    virtual void changeStructure(const QStringList& statements) = 0;
    /// Its placeholders are `?` marks.
    virtual SqlResult runTyped(const Sql& sql) = 0;

    // Transactions. One inside another is a savepoint.
    /// A write transaction of a `kind` that repeats, such as one screen's save, may have a server take ahead, in the
    /// round trip of its beginning, the row ids that the last one of the kind took on this connection; a server then
    /// sends its beginning and the writer lock's try with its first statement that waits.
    void begin(Access access, const QString& kind = {});
    /// A write transaction begun as `begin` begins it, then the reads as `selectTogether` reads them, under its writer
    /// lock: a server may take them in the round trip of the beginning, their answers handed over only once the lock
    /// is seen to be ours, and sent again where it was not.
    void beginWith(const QString& kind, const std::vector<Sql>& statements, const std::vector<Visit>& visits);
    void commit();
    void rollBack() noexcept;
    bool isWriting() const { return depth_ > 0 && access_ == Access::Write; }
    bool inTransaction() const { return depth_ > 0; }
    /// How many write transactions were begun, so that what was read before one can be known to be old.
    quint64 writesBegun() const { return writesBegun_; }
    /// Marks the table written by the write transaction under way, or every table where it is null.
    void wrote(const Table* table);
    /// Whether a write transaction begun after the `writesBegun` count `since` may have written the table.
    bool writtenSince(const Table& table, quint64 since) const;

    // Locks. Each one taken is given back once.
    bool tryLock(Lock::Claim claim);
    void unlock(Lock::Claim claim) noexcept;
    /// Like `tryLock`, but allows a workstation that has just left a moment to be gone.
    bool tryLockBriefly(Lock::Claim claim);
    /// Shared by every workstation that has the data open.
    static constexpr qint64 presenceSlot = 0;
    /// For the engine's own use.
    static constexpr qint64 engineSlot = 1;

    void setWaitHandler(std::function<bool(int)> handler)
    {
        waitHandler_ = std::move(handler);
        gaveUp_ = false;
    }
    /// Repeats the attempt, which itself pauses a short while where `pause` allows, until it succeeds or the wait
    /// handler gives up. Once the handler has given up, each wait's first attempt does not pause until the handler next
    /// agrees to wait: so what is free is still taken, and a handler that still refuses is asked at once.
    void waitFor(const std::function<bool(bool pause)>& attempt);

    // Whole containers.
    /// Whether statements may name the container at all.
    virtual bool reaches(const QString& container) const = 0;
    /// Makes the file or schema of a container, unless it is there.
    virtual void makeRoomFor(const QString& container) = 0;
    /// Has `fill` build the containers anew, out of everybody's sight, and then puts them in place in one step.
    virtual void replace(const Containers& containers, const std::function<void(Database&)>& fill) = 0;
    /// Copies the containers' files as they are. False if the engine has none.
    virtual bool copyFiles(const Containers& containers, const QString& folder, const Progress& progress) = 0;
    /// A new connection, open, for a share of this one's work on another thread: it counts as present through this
    /// one, so it opens even while this one is alone.
    virtual std::shared_ptr<Connection> helperReading();
    /// Whether `copyRows` has the server's text to give.
    virtual bool hasCopyText() const { return false; }
    /// Inside a read transaction: the columns of the table's rows and then the hidden columns named, in stored order,
    /// as lines of the server's COPY text, one to each call of `take`. With `endsRead`, it is the read's last
    /// statement, and the transaction ends with it in its round trip once the text is whole; the snapshot's end then
    /// sends nothing.
    virtual void copyRows(const Table& table, const Columns& columns, const QStringList& hidden,
                          const std::function<void(const char* line, int size)>& take, bool endsRead = false);
    /// Outside a transaction: adds the tables of the container file, with their rows and indexes, to the container,
    /// where they must not be yet. The rows are copied as they are stored, without being read. Only for files.
    virtual void takeTablesFrom(const QString& file, const std::vector<const Table*>& tables);
    virtual void reindex(const Table& table) = 0;
    virtual void compact(const Container& container) = 0;

protected:
    Connection(Location location, Containers containers);

    void requireOpen() const;
    const std::vector<Lock::Claim>& heldClaims() const { return held_; }
    /// How many transactions are open, one inside the other.
    int depth() const { return depth_; }
    bool holds(Lock::Claim claim) const;
    void forgetInsertPlans()
    {
        insertPlans_.clear();
        lastPlanned_ = {};
    }
    /// Opens it without a presence of its own.
    void openAsHelper();

private:
    virtual void connect() = 0;
    virtual void disconnect() = 0;
    virtual void beginOutermost(Access access, const QString& kind) = 0;
    /// The outermost write transaction begun with its first reads; false where they are still to be read.
    virtual bool beginOutermostWith(const QString& kind, const std::vector<Sql>& /*statements*/,
                                    const std::vector<Visit>& /*visits*/)
    {
        beginOutermost(Access::Write, kind);
        return false;
    }
    /// COMMIT, or a statement about a savepoint.
    virtual void control(const QString& statement) = 0;
    /// The savepoint of a transaction inside another. A server may take it with the statements after it.
    virtual void nest(const QString& statement) { control(statement); }
    virtual void undo(const QStringList& statements) = 0;
    /// These are called for the first taking of a claim and after its last giving back.
    virtual bool acquire(Lock::Claim claim) = 0;
    virtual void release(Lock::Claim claim) = 0;

    Location location_;
    Containers containers_;
    bool open_ = false;
    bool present_ = false;
    int depth_ = 0;
    quint64 writesBegun_ = 0;
    /// The `writesBegun` count of the last transaction that wrote each table, and of the last that may have written
    /// any.
    std::unordered_map<const Table*, quint64> lastWritten_;
    quint64 everyTableWritten_ = 0;
    Access access_ = Access::Read;
    std::vector<Lock::Claim> held_;
    std::function<bool(int)> waitHandler_;
    bool gaveUp_ = false;
    std::unordered_map<const Shape*, InsertPlan> insertPlans_;
    /// The plan found last, which its map's growth does not move.
    std::pair<const Shape*, InsertPlan*> lastPlanned_;
};

/// While it lasts, all reading sees the data of one moment.
class ReadSnapshot {
public:
    explicit ReadSnapshot(Connection& connection);
    ReadSnapshot(const ReadSnapshot&) = delete;
    ~ReadSnapshot();

private:
    Connection* begun_ = nullptr;
};

/// "磁碟空間不足 (database or disk is full)"
QString failureText(const QString& cause, const QString& engineText);
/// The failure as one of writing that table, or of the transaction as a whole for null.
WriteError writeFailure(const Table* table, const Error& error);

/// Causes that both engines know.
namespace cause {
inline constexpr auto duplicateKey = "鍵值重複";
inline constexpr auto unknownName = "資料表或欄位不存在";
inline constexpr auto transactionLost = "交易已因先前的錯誤而取消,資料未存入";
inline constexpr auto underMaintenance = "資料庫正由其他工作站維護中,請稍後再試";
inline constexpr auto wrongParameterCount = "SQL 指令的參數個數不符";
inline constexpr auto other = "資料庫指令執行失敗";
} // namespace cause

} // namespace kesta
