#pragma once

#include "platform/db/engine/connection.h"

#include <optional>

struct sqlite3;
struct sqlite3_stmt;

namespace kesta {

/// One open SQLite handle with its kept statements.
class SqliteSession {
public:
    /// `path` may be ":memory:". Failures that concern the files name `place`.
    SqliteSession(const QString& path, QString place);
    SqliteSession(const SqliteSession&) = delete;
    ~SqliteSession();

    // These give false, having done nothing, if another workstation is still in the way after a short while, or at
    // once without `pause`.
    bool tryRun(const Sql& sql, const Connection::Visit& visit = {}, bool pause = true);
    /// A statement that answers no rows, its values bound as they are written.
    bool tryRunRow(const BoundSql& sql, bool pause = true);
    /// Runs one statement that is not kept, and takes the types of its answer from the engine.
    bool tryRunOnce(const Sql& sql, SqlResult& result, bool pause = true);

    /// Writes a copy of one of the attached files and puts it on the disk.
    void copyFile(const QString& schema, const QString& path, const std::function<void(qint64 pages)>& copied);

    bool isAttached(const QString& schema) const;
    /// Whether the attached file's table has the column, by SQLite's own copy of the file's structure, which it reads
    /// as it attaches the file and again wherever a statement finds it changed; nothing if that copy could not be
    /// read just now.
    std::optional<bool> hasColumn(const QString& schema, const QString& table, const QString& column) const;
    bool inTransaction() const;
    qint64 changedRows() const;
    RowId lastRowId() const;
    sqlite3* handle() const { return handle_.get(); }
    void setPlace(QString place) { place_ = std::move(place); }
    /// Throws the handle's last failure.
    [[noreturn]] void fail() const;

private:
    using Statement = std::shared_ptr<sqlite3_stmt>;

    /// Null when busy.
    Statement prepare(const QString& text, bool kept);
    bool tryStep(sqlite3_stmt* statement, const std::vector<Value>& values, const std::function<void()>& visit);
    /// Steps through the statement once its values are bound.
    bool tryStepBound(sqlite3_stmt* statement, const std::function<void()>& visit);
    /// Copies the file byte for byte, if the transaction allows that; false if it must go page by page.
    bool copyPages(const QString& schema, const QString& path, const std::function<void(qint64 pages)>& copied);

    /// Whether the statement under way may pause while a file is busy.
    bool pausing_ = true;
    QString place_;
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> handle_;
    QHash<QString, Statement> kept_;
    /// The kept statement prepared last, with its text: a run of inserts shares its text, found then without a look.
    std::pair<QString, Statement> last_;
};

} // namespace kesta
