#include "platform/db/sqlite/sqlite_connection.h"

#include "platform/core/paths.h"
#include "platform/db/sqlite/container_files.h"
#include "platform/db/sqlite/file_system.h"
#include "platform/db/sqlite/sqlite_dialect.h"
#include "platform/db/sqlite/sqlite_session.h"

#include <QDir>
#include <QScopeGuard>
#include <QThread>
#include <QUrl>

#include <array>
#include <map>
#include <set>
#include <tuple>
#include <unordered_set>

#include <sqlite3.h>

namespace kesta {

namespace {

constexpr int cacheKibPerFile = 16 * 1024;
/// Held by the workstation that writes, from its transaction's beginning to its end.
constexpr Lock::Claim writing{Connection::engineSlot + 1, true};

struct RowRange {
    RowId first = std::numeric_limits<RowId>::max();
    RowId last = std::numeric_limits<RowId>::min();
};

/// The rows that a statement wrote, by schema and table.
using WrittenRows = std::map<std::pair<QByteArray, QByteArray>, RowRange>;

void noteWrittenRow(void* written, int operation, const char* schema, const char* table, sqlite3_int64 id)
{
    if (operation == SQLITE_DELETE)
        return;
    RowRange& range = (*static_cast<WrittenRows*>(written))[{schema, table}];
    range = {std::min<RowId>(range.first, id), std::max<RowId>(range.last, id)};
}

/// A data file, or its journal, checked before SQLite opens it: through a link or a second name it would write another
/// club's file, on a pipe it would wait for ever, and a folder in either's place would be told as lost or damaged
/// data, and a restore offered over data that are whole. A container of the live data may be one that another program
/// shares, which the linking settings name.
void requirePlainDataFile(const QString& path, bool mayBeShared)
{
    try {
        plainFileEntry(path);
    } catch (const Error& damage) {
        if (!mayBeShared || !QFileInfo(path).isSymLink())
            throw;
        throw Error(damage.message() +
                    ";與進銷、會計或發票系統共用的資料庫,請在系統參數「連結其他系統」設定其路徑,不可以連結檔代替");
    }
    plainFileEntry(path + "-journal");
}

/// A file of another program's folder, which the linking settings name, may be reached by a link; only what is not a
/// file at all is refused, for SQLite would wait on it for ever.
void requireLinkedDataFile(const QString& path)
{
    for (const QString& each : {path, path + "-journal"}) {
        if (const QFileInfo entry(each); entry.exists() && !entry.isFile())
            throw fileError("無法開啟資料庫", each, "不是一般檔案");
    }
}

QString uriOf(const QString& path, const char* mode)
{
    return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded) + "?mode=" + mode;
}

class SqliteConnection final : public Connection {
public:
    using Writes = SqliteDialect::Writes;

    enum class Use { Live, ReadOnly };

    SqliteConnection(const Location& location, Containers containers, Use use)
        : Connection(location, std::move(containers)), use_(use),
          dialect_([this](const Table& table, const QString& column) { return isStored(table, column); },
                   [this](const QString& container) { return isLinked(container); })
    {
        if (use_ == Use::Live) {
            makeFolder(location.folder);
            plainEntry(lockPath(location.folder));
            locks_.emplace(lockPath(location.folder));
        }
    }

    const Dialect& dialect() const override { return dialect_; }

    void select(const Sql& sql, const Visit& visit) override { run(sql, visit); }
    void stream(const Sql& sql, const Visit& visit) override { run(sql, visit); }

    qint64 write(const Table& table, const Sql& sql) override
    {
        keepCopiesOn(table, Writes::Updated);
        run(sql);
        return session_->changedRows();
    }

    void writeReturning(const Table& table, const Sql& sql, const Visit& visit) override
    {
        keepCopiesOn(table, Writes::Updated);
        run(sql, visit);
    }

    RowId insert(const Table& table, const Sql& sql) override
    {
        keepCopiesOn(table, Writes::Inserted);
        run(sql);
        return session_->lastRowId();
    }

    void insertRowUnanswered(const Table& table, const BoundSql& sql) override
    {
        keepCopiesOn(table, Writes::Inserted);
        waitFor([&](bool pause) { return session().tryRunRow(sql, pause); });
    }

    // Whatever the screen then writes to it: rows that it adds or changes.
    void readyToWrite(const Table& table) override
    {
        keepCopiesOn(table, Writes::Inserted);
        keepCopiesOn(table, Writes::Updated);
    }

    void changeStructure(const QStringList& statements) override
    {
        forgetStructure();
        for (const QString& statement : statements)
            runOnce({statement});
    }

    void takeTablesFrom(const QString& file, const std::vector<const Table*>& tables) override
    {
        requireOpen();
        if (inTransaction())
            throw Error("交易進行中,無法併入資料表");
        // Copying a whole table into an empty one of the same definition moves its stored records and index entries
        // as they are, without decoding them, only where nothing fires on its rows: the rows come with their copies
        // as the file holds them, and no trigger is made for them.
        runOnce({"ATTACH ?1 AS incoming", {uriOf(file, "rw")}});
        const auto detach =
            qScopeGuard([this] { sqlite3_exec(session_->handle(), "DETACH incoming", nullptr, nullptr, nullptr); });
        begin(Access::Write);
        wrote(nullptr);
        try {
            for (const Table* table : tables) {
                changeStructure(dialect_.definitionOf(*table));
                runOnce({QString("INSERT INTO %1 SELECT * FROM incoming.%2")
                             .arg(dialect_.nameOf(*table), quotedName(table->name()))});
            }
            commit();
        } catch (...) {
            rollBack();
            throw;
        }
    }

    SqlResult runTyped(const Sql& sql) override
    {
        // A statement that writes outside a transaction is a writer too, and waits for the one that holds the lock.
        const bool alone = !inTransaction();
        if (alone)
            waitFor([this](bool pause) { return tryToWrite(pause); });
        const auto done = qScopeGuard([&] {
            if (alone)
                unlock(writing);
        });
        forgetStructure();
        // Whatever the statement writes.
        for (const Container* container : containers()) {
            for (const Table* table : container->tables) {
                keepCopiesOn(*table, Writes::Added);
                keepCopiesOn(*table, Writes::Changed);
            }
        }
        WrittenRows written;
        SqlResult result;
        {
            sqlite3_update_hook(session().handle(), noteWrittenRow, &written);
            const auto unhook = qScopeGuard([this] { sqlite3_update_hook(session_->handle(), nullptr, nullptr); });
            result = runOnce(sql);
        }
        for (const auto& [name, range] : written)
            tidy(QString::fromUtf8(name.first), QString::fromUtf8(name.second), range);
        return result;
    }

    bool reaches(const QString& container) const override
    {
        requireOpen();
        return session_->isAttached(dialect_.schemaOf(container));
    }

    void makeRoomFor(const QString& container) override
    {
        if (!reaches(container))
            attach(container, "rwc");
    }

    void replace(const Containers& containers, const std::function<void(Database&)>& fill) override
    {
        const QString& folder = location().folder;
        auto incoming = withFolderToOurselves([&] { return std::make_unique<IncomingFiles>(folder); });
        {
            Database aside(Location{.folder = incoming->folder()}, containers);
            fill(aside);
        }
        close();
        withFolderToOurselves([&] {
            const auto reopen = qScopeGuard([this] { reopenAfterFailure(); });
            incoming->putInPlace();
            open();
        });
    }

    bool copyFiles(const Containers& containers, const QString& folder, const Progress& progress) override
    {
        qint64 total = 0;
        for (const Container* container : containers)
            total += pagesOf(*container);
        qint64 done = 0;
        for (const Container* container : containers) {
            session().copyFile(container->name, containerPath(folder, container->name),
                               [&](qint64 pages) { progress(done + pages, total); });
            done += pagesOf(*container);
        }
        return true;
    }

    void reindex(const Table& table) override
    {
        runOnce({"REINDEX " + dialect_.nameOf(table)});
        tidy(dialect_.schemaOf(table.container()), table.name(), {0, std::numeric_limits<RowId>::max()});
    }

    void compact(const Container& container) override { runOnce({"VACUUM " + quotedName(container.name)}); }

private:
    SqliteSession& session()
    {
        requireOpen();
        // After a full disk SQLite rolls back on its own; what follows must not be stored piece by piece.
        if (inTransaction() && !session_->inTransaction())
            throw Error(cause::transactionLost);
        return *session_;
    }

    void run(const Sql& sql, const Visit& visit = {})
    {
        waitFor([&](bool pause) { return session().tryRun(sql, visit, pause); });
    }

    SqlResult runOnce(const Sql& sql)
    {
        SqlResult result;
        waitFor([&](bool pause) { return session().tryRunOnce(sql, result, pause); });
        return result;
    }

    QString pathOf(const QString& container) const
    {
        return containerPath(location().linked.value(container, location().folder), container);
    }

    void attach(const QString& container, const char* mode)
    {
        const QString path = pathOf(container);
        session_->setPlace(path);
        const auto restore = qScopeGuard([this] { session_->setPlace(location().folder); });
        runOnce({"ATTACH ?1 AS " + quotedName(container), {uriOf(path, mode)}});
        runOnce({QString("PRAGMA %1.cache_size = -%2").arg(quotedName(container)).arg(cacheKibPerFile)});
    }

    /// Files are moved by one workstation at a time.
    template <class Work>
    std::invoke_result_t<Work> withFolderToOurselves(Work work)
    {
        constexpr Lock::Claim moving{engineSlot, true};
        while (!tryLockBriefly(moving)) {
        }
        const auto done = qScopeGuard([&] { unlock(moving); });
        return work();
    }

    void reopenAfterFailure() noexcept
    {
        try {
            open();
        } catch (const Error&) {
            // The first failure is on its way to the user; the connection stays closed and says so.
        }
    }

    void connect() override
    {
        const QString& folder = location().folder;
        // Only with a real file as the main database does SQLite commit the attached ones all or none.
        const bool live = use_ == Use::Live;
        if (IncomingFiles::areWaitingIn(folder))
            withFolderToOurselves([&] { IncomingFiles::finishMoving(folder); });
        if (live)
            requirePlainDataFile(mainPath(folder), false);
        for (const Container* container : containers()) {
            if (isLinked(container->name))
                requireLinkedDataFile(pathOf(container->name));
            else
                requirePlainDataFile(pathOf(container->name), live);
        }
        session_.emplace(live ? uriOf(mainPath(folder), "rwc") : ":memory:", live ? mainPath(folder) : folder);
        run({"SELECT 1 FROM main.sqlite_schema LIMIT 1"});
        session_->setPlace(folder);
        for (const Container* container : containers()) {
            if (QFile::exists(pathOf(container->name)))
                attach(container->name, live ? "rw" : "ro");
        }
        copiesKeptOn_.clear();
        for (auto& declared : keptOnDeclared_)
            declared.clear();
        keptInTransaction_.clear();
    }

    void disconnect() override
    {
        forgetStructure();
        session_.reset();
    }

    void beginOutermost(Access access, const QString& /*kind*/) override
    {
        if (access == Access::Write) {
            // One writer at a time, by a lock of our own rather than SQLite's reserved lock on every attached file,
            // which `BEGIN IMMEDIATE` takes: SQLite would then commit every file, through a super-journal, where the
            // transaction wrote to one. Each file is reserved as the transaction first writes to it. But the
            // workstations of another site that links the same files do not heed our lock, so with a linked file
            // every file is reserved at once, as before.
            waitFor([this](bool pause) { return tryToWrite(pause); });
            const bool linked = std::ranges::any_of(containers(), [this](const Container* container) {
                return isLinked(container->name) && session_->isAttached(dialect_.schemaOf(container->name));
            });
            try {
                return run({linked ? "BEGIN IMMEDIATE" : "BEGIN"});
            } catch (...) {
                unlock(writing);
                throw;
            }
        }
        // All files or none: holding some while a writer holds the others would leave both waiting for ever.
        const QString touchAll = touchingEveryFile();
        waitFor([&](bool pause) {
            session_->tryRun({"BEGIN"});
            auto letGo =
                qScopeGuard([this] { sqlite3_exec(session_->handle(), "ROLLBACK", nullptr, nullptr, nullptr); });
            if (!session_->tryRun({touchAll}, {}, pause))
                return false;
            letGo.dismiss();
            return true;
        });
    }

    /// A statement that reads nothing but takes the locks of every file, all before it ends.
    QString touchingEveryFile() const
    {
        QString touchAll = "SELECT 1 FROM main.sqlite_schema WHERE 0";
        for (const Container* container : containers()) {
            if (reaches(container->name))
                touchAll +=
                    QString(" UNION ALL SELECT 1 FROM %1.sqlite_schema WHERE 0").arg(quotedName(container->name));
        }
        return touchAll;
    }

    // A statement takes the locks of all the files that it names before it reads a row, and holds them to its end; a
    // visit of its rows that reads another file thus finds it taken already, and a writer that has taken that one
    // cannot wait for a file of the stream's while the visit waits for it.
    QString readingEverything() const override { return "NOT EXISTS (" + touchingEveryFile() + ")"; }

    void control(const QString& statement) override
    {
        run({statement});
        if (statement == "COMMIT") {
            keptInTransaction_.clear();
            letWritersIn();
        }
    }

    void undo(const QStringList& statements) override
    {
        // What the transaction made of the triggers goes with it, whether SQLite rolls back here or did on its own.
        for (const QString& table : keptInTransaction_)
            copiesKeptOn_.erase(table);
        for (auto& declared : keptOnDeclared_)
            declared.clear();
        keptInTransaction_.clear();
        for (const QString& statement : statements)
            session_->tryRun({statement});
        if (statements.contains("ROLLBACK"))
            letWritersIn();
    }

    /// Tries as long as SQLite waits for a busy file before it gives up, so that the wait handler is asked as often;
    /// without `pause`, once.
    bool tryToWrite(bool pause)
    {
        const int mostPauses = pause ? 25 : 0;
        for (int paused = 0; paused < mostPauses; ++paused) {
            if (tryLock(writing))
                return true;
            QThread::msleep(1);
        }
        return tryLock(writing);
    }

    void letWritersIn() noexcept
    {
        if (holds(writing))
            unlock(writing);
    }

    bool acquire(Lock::Claim claim) override
    {
        if (!locks_ || holds({claim.slot, true}))
            return true;
        return locks_->trySet(claim.slot, claim.exclusive ? LockFile::Mode::Exclusive : LockFile::Mode::Shared);
    }

    void release(Lock::Claim claim) override
    {
        if (locks_ && !holds({claim.slot, true}))
            locks_->trySet(claim.slot, holds({claim.slot, false}) ? LockFile::Mode::Shared : LockFile::Mode::Free);
    }

    qint64 pagesOf(const Container& container)
    {
        qint64 pages = 0;
        run({QString("PRAGMA %1.page_count").arg(quotedName(container.name))},
            [&](const Fields& fields) { pages = fields.integer(0); });
        return pages;
    }

    /// Whether the stored table has the column, hidden or not: a file of an older structure may lack what the catalogue
    /// declares, and a linked one what our files hold. SQLite's own copy of the file's structure tells, without a
    /// statement; only where it could not read that copy just now is the column sought by one, which waits as any
    /// statement does.
    bool isStored(const Table& table, const QString& column)
    {
        const QString schema = dialect_.schemaOf(table.container());
        const auto [known, firstAsk] = storedColumns_.try_emplace({schema, table.name(), column}, false);
        if (!firstAsk || !session_->isAttached(schema))
            return known->second;
        std::optional<bool> stored = session_->hasColumn(schema, table.name(), column);
        if (!stored) {
            stored = false;
            run({"SELECT 1 FROM pragma_table_info(?1, ?2) WHERE name = ?3 COLLATE NOCASE",
                 {table.name(), schema, column}},
                [&](const Fields&) { stored = true; });
        }
        known->second = *stored;
        return *stored;
    }

    /// A trigger that lives in one file cannot name another, and one stored in a file would fail every other program
    /// that writes the file without our functions, so each connection that writes has its own keep the copies: at its
    /// first insert into a table, those that fire on rows added, and at its first change or removal of rows, those
    /// that fire on that; they keep its rows' copies of the looked-up tables and, where it is looked up itself, the
    /// copies of it that the other tables keep. Our own inserts and updates set their own rows' copies, so they need
    /// only the triggers that keep the other tables' copies of the rows that they add, change or remove. A trigger
    /// made changes the connection's temporary schema, after which SQLite prepares every kept statement again.
    void keepCopiesOn(const Table& written, Writes writes)
    {
        auto& declared = keptOnDeclared_[int(writes)];
        if (use_ != Use::Live || declared.contains(&written))
            return;
        const QString key = written.container() + u'.' + written.name() + u'/' + QString::number(int(writes));
        if (copiesKeptOn_.contains(key)) {
            declared.insert(&written);
            return;
        }
        const auto isWritten = [&](const Table& table) {
            return &table == &written || (table.container() == written.container() && table.name() == written.name());
        };
        std::map<const Table*, std::vector<Keeping>> byLooked;
        for (const Container* container : containers()) {
            for (const Table* table : container->tables) {
                for (const KeptCopy& copy : table->keptCopies()) {
                    const Table& looked = *copy.source->table();
                    if (!isWritten(*table) && !isWritten(looked))
                        continue;
                    if (!isStored(looked, copy.sourceKey->name()))
                        continue;
                    std::vector<Keeping>& kept = byLooked[&looked];
                    if (dialect_.keepsCopy(*table, copy))
                        kept.push_back({table, &copy});
                }
            }
        }
        for (const auto& [looked, copies] : byLooked) {
            for (const QString& statement : dialect_.keepingOn(written, writes, *looked, copies))
                runOnce({statement});
        }
        copiesKeptOn_.insert(key);
        declared.insert(&written);
        if (inTransaction())
            keptInTransaction_.push_back(key);
    }

    void forgetStructure()
    {
        storedColumns_.clear();
        dialect_.forgetStructure();
        forgetInsertPlans();
    }

    /// Gives rows that did not come from us their sort keys, and their numbers the decimals of their columns.
    void tidy(const QString& schema, const QString& table, RowRange range)
    {
        QStringList settings;
        QStringList differences;
        run({"SELECT name, type FROM pragma_table_info(?1, ?2)", {table, schema}}, [&](const Fields& fields) {
            const QString name = fields.text(0);
            const DeclaredType declared = parseDeclaredType(fields.text(1));
            QString right;
            if (name.endsWith(keyColumnSuffix))
                right = QString("sort_key(%1)").arg(quotedName(name.chopped(keyColumnSuffix.size())));
            else if (declared.type == ColumnType::Number && declared.width > 0)
                right = QString("exact_round(%1, %2)").arg(quotedName(name), QString::number(declared.decimals));
            else
                return;
            settings << quotedName(name) + " = " + right;
            differences << quotedName(name) + " IS NOT " + right;
        });
        if (!settings.isEmpty())
            run({QString("UPDATE %1.%2 SET %3 WHERE rowid BETWEEN ?1 AND ?2 AND (%4)")
                     .arg(quotedName(schema), quotedName(table), settings.join(", "), differences.join(" OR ")),
                 {range.first, range.last}});
    }

    Use use_;
    SqliteDialect dialect_;
    std::optional<LockFile> locks_;
    std::optional<SqliteSession> session_;
    /// Whether each file's table has each column asked of it, by the file's schema, the table's name and the column's.
    std::map<std::tuple<QString, QString, QString>, bool> storedColumns_;
    /// The tables, by container and name and the kind of writes, on which this connection has made the triggers that
    /// keep the copies.
    std::set<QString> copiesKeptOn_;
    /// The same by the declarations written through, which an insert finds without spelling the table's name, for
    /// each kind of writes.
    std::array<std::unordered_set<const Table*>, 4> keptOnDeclared_;
    /// Those of them made inside the transaction under way, which a rollback takes away again.
    QStringList keptInTransaction_;
};

} // namespace

std::shared_ptr<Connection> sqliteConnection(const Location& location, Connection::Containers containers)
{
    return std::make_shared<SqliteConnection>(location, std::move(containers), SqliteConnection::Use::Live);
}

std::shared_ptr<Connection> sqliteReader(const QString& folder, Connection::Containers containers)
{
    const auto reader = std::make_shared<SqliteConnection>(Location{.folder = folder}, std::move(containers),
                                                           SqliteConnection::Use::ReadOnly);
    reader->open();
    return reader;
}

void checkFile(Connection& reader, const Container& container)
{
    const QString path = containerPath(reader.location().folder, container.name);
    const auto ask = [&](const char* pragma) {
        QString answer;
        reader.select({QString("PRAGMA %1.%2").arg(quotedName(container.name), pragma)},
                      [&](const Fields& fields) { answer = fields.text(0); });
        return answer;
    };
    const auto damaged = [&](const QString& detail) {
        return Error(failureText(QString("資料檔損毀:%1").arg(QDir::toNativeSeparators(path)), detail));
    };
    const ReadSnapshot snapshot(reader);
    // SQLite itself reads a last page that is cut short as zeros.
    if (QFileInfo(path).size() < ask("page_count").toLongLong() * ask("page_size").toLongLong())
        throw damaged("truncated");
    if (const QString verdict = ask("quick_check(1)"); verdict != "ok")
        throw damaged(verdict);
}

} // namespace kesta
