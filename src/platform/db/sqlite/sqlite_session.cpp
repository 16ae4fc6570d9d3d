#include "platform/db/sqlite/sqlite_session.h"

#include "platform/db/sqlite/journal_finding.h"
#include "platform/db/sqlite/sqlite_values.h"

#include "platform/db/engine/engine_counts.h"

#include "platform/core/paths.h"

#include <QDir>
#include <QScopeGuard>
#include <QThread>

#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <string_view>
#include <utility>

namespace kesta {

namespace {

constexpr int mostKeptStatements = 500;

class SqliteFields final : public Fields {
public:
    explicit SqliteFields(sqlite3_stmt* statement) : statement_(statement) {}

    // The handle belongs to one thread, so a column's value needs no protection.
    Value value(int field, ColumnType type) const override
    {
        return valueOf(sqlite3_column_value(statement_, field), type);
    }

private:
    sqlite3_stmt* statement_;
};

/// Waits only briefly, and not at all for a statement that may not pause: a longer wait goes on outside SQLite, where
/// the wait handler may use the connection.
int pauseWhileBusy(void* pausing, int pausesSoFar)
{
    constexpr int mostPauses = 25;
    if (!*static_cast<const bool*>(pausing) || pausesSoFar >= mostPauses)
        return 0;
    QThread::msleep(1);
    return 1;
}

/// The last file call that failed in this thread, as SQLite logs it: its result and the system's error number. The
/// connection keeps that number only for its data files, not for their journals or a file that it removes.
struct LoggedFailure {
    int code = SQLITE_OK;
    int systemCode = 0;
};
thread_local LoggedFailure lastLogged;

void logFailure(void*, int code, const char* message)
{
    // "os_unix.c:41234: (28) fsync(/path) - No space left on device"; the statement's own failure follows.
    const std::string_view text(message);
    if ((quint8(code) != SQLITE_IOERR && quint8(code) != SQLITE_CANTOPEN) || !text.starts_with("os_"))
        return;
    if (const size_t number = text.find(": ("); number != std::string_view::npos)
        lastLogged = {code, std::atoi(message + number + 3)};
}

enum class Disk { Other, Full, Failing };

/// What the disk did where a file of the connection last failed. Full where the disk, a quota or the limit on a file's
/// size was reached: by the call that failed last, by what the connection keeps of its data files, or, for a file that
/// it could not open, by the call that was to open it for writing. Failing where a failing disk refused to open a file,
/// which SQLite tries again for reading alone and then names by that try. SQLite itself calls only a short write a full
/// disk.
Disk diskAt(sqlite3* handle)
{
    const LoggedFailure logged = std::exchange(lastLogged, {});
    const int refusedWriting = takeRefusedWriting();
    const int code = sqlite3_extended_errcode(handle);
    const bool cannotOpen = quint8(code) == SQLITE_CANTOPEN;
    if (logged.code == code && isOutOfSpace(logged.systemCode))
        return Disk::Full;
    if (cannotOpen && isOutOfSpace(refusedWriting))
        return Disk::Full;
    for (int index = 0; const char* schema = sqlite3_db_name(handle, index); ++index) {
        int last = 0;
        if (sqlite3_file_control(handle, schema, SQLITE_FCNTL_LAST_ERRNO, &last) == SQLITE_OK && isOutOfSpace(last))
            return Disk::Full;
    }
    if (cannotOpen && (isDiskFailing(refusedWriting) || (logged.code == code && isDiskFailing(logged.systemCode))))
        return Disk::Failing;
    return Disk::Other;
}

QString causeOf(int code, Disk disk, const QString& engineText, const QString& place)
{
    const auto about = [&](const char* what) { return QString("%1:%2").arg(what, QDir::toNativeSeparators(place)); };
    if (code == SQLITE_CONSTRAINT_UNIQUE || code == SQLITE_CONSTRAINT_PRIMARYKEY)
        return cause::duplicateKey;
    switch (quint8(code)) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return about("資料檔損毀");
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return about("資料夾或資料檔唯讀");
    case SQLITE_CANTOPEN:
        return about(disk == Disk::Full      ? cause::diskFull
                     : disk == Disk::Failing ? cause::diskFailing
                                             : "無法開啟資料檔");
    case SQLITE_FULL:
        return about(cause::diskFull);
    case SQLITE_IOERR:
        return about(disk == Disk::Full ? cause::diskFull : cause::diskFailing);
    default:
        return engineText.startsWith("no such table") || engineText.contains("no such column") ||
                       engineText.contains("has no column")
                   ? cause::unknownName
                   : cause::other;
    }
}

ColumnType typeOfField(sqlite3_stmt* statement, int field)
{
    if (const char* declared = sqlite3_column_decltype(statement, field); declared && *declared)
        return parseDeclaredType(declared).type;
    const int stored = sqlite3_column_type(statement, field);
    return stored == SQLITE_INTEGER || stored == SQLITE_FLOAT ? ColumnType::Number : ColumnType::Memo;
}

/// Before SQLite's first use: it keeps no count of its memory, which would take one lock shared by every thread at
/// each allocation, and serialise the connections that work side by side.
void configureOnce()
{
    static std::once_flag configured;
    std::call_once(configured, [] {
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        sqlite3_config(SQLITE_CONFIG_LOG, logFailure, nullptr);
    });
}

} // namespace

SqliteSession::SqliteSession(const QString& path, QString place)
    : place_(std::move(place)), handle_(nullptr, sqlite3_close_v2)
{
    configureOnce();
    constexpr int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
    sqlite3* opened = nullptr;
    const int code = sqlite3_open_v2(path.toUtf8().constData(), &opened, flags, journalFindingFileSystem());
    handle_.reset(opened);
    if (code != SQLITE_OK)
        fail();
    sqlite3_busy_handler(handle(), pauseWhileBusy, &pausing_);
    // Otherwise the quoted name of a missing column would pass for a text.
    sqlite3_db_config(handle(), SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    addFunctions(handle());
}

SqliteSession::~SqliteSession() = default;

void SqliteSession::fail() const
{
    const QString engineText = QString::fromUtf8(sqlite3_errmsg(handle()));
    const int code = sqlite3_extended_errcode(handle());
    const Disk disk = quint8(code) == SQLITE_IOERR || quint8(code) == SQLITE_CANTOPEN ? diskAt(handle()) : Disk::Other;
    throw Error(failureText(causeOf(code, disk, engineText, place_), engineText));
}

SqliteSession::Statement SqliteSession::prepare(const QString& text, bool kept)
{
    // A statement that is being stepped through further up the stack cannot serve a second time. The one found last is
    // also held here, and is kept still while the list of those kept holds it too.
    const auto& [lastText, lastStatement] = last_;
    if (kept && lastStatement.use_count() == 2 && lastText.constData() == text.constData() &&
        lastText.size() == text.size() && !text.isNull())
        return lastStatement;
    // Found in the list, it is held once more where it is also the one found last.
    if (const auto found = kept_.constFind(text);
        kept && found != kept_.cend() && found->use_count() == (*found == lastStatement ? 2 : 1)) {
        last_ = {text, *found};
        return *found;
    }

    const QByteArray bytes = text.toUtf8();
    sqlite3_stmt* prepared = nullptr;
    const char* rest = nullptr;
    const int code =
        sqlite3_prepare_v3(handle(), bytes.constData(), -1, kept ? SQLITE_PREPARE_PERSISTENT : 0, &prepared, &rest);
    if (code == SQLITE_BUSY)
        return nullptr;
    if (code != SQLITE_OK)
        fail();
    const Statement statement(prepared, sqlite3_finalize);

    sqlite3_stmt* second = nullptr;
    const bool goesOn = *rest && (sqlite3_prepare_v2(handle(), rest, -1, &second, nullptr) != SQLITE_OK || second);
    sqlite3_finalize(second);
    if (!prepared || goesOn)
        throw Error("一次只能執行一個 SQL 指令");

    if (kept) {
        if (kept_.size() >= mostKeptStatements)
            kept_.clear();
        kept_.insert(text, statement);
        last_ = {text, statement};
        countKeptPrepared();
    }
    return statement;
}

bool SqliteSession::tryStep(sqlite3_stmt* statement, const std::vector<Value>& values,
                            const std::function<void()>& visit)
{
    if (sqlite3_bind_parameter_count(statement) != int(values.size()))
        throw Error(cause::wrongParameterCount);
    auto reset = qScopeGuard([statement] { sqlite3_reset(statement); });
    for (int number = 0; const Value& value : values) {
        if (bindValue(statement, ++number, value) != SQLITE_OK)
            fail();
    }
    reset.dismiss();
    return tryStepBound(statement, visit);
}

bool SqliteSession::tryStepBound(sqlite3_stmt* statement, const std::function<void()>& visit)
{
    const auto reset = qScopeGuard([statement] { sqlite3_reset(statement); });
    int code = sqlite3_step(statement);
    if (code == SQLITE_BUSY)
        return false;
    countFileStatements(1);
    for (; code == SQLITE_ROW; code = sqlite3_step(statement))
        visit();
    if (code != SQLITE_DONE)
        fail();
    return true;
}

bool SqliteSession::tryRun(const Sql& sql, const Connection::Visit& visit, bool pause)
{
    const bool before = std::exchange(pausing_, pause);
    const auto restore = qScopeGuard([&] { pausing_ = before; });
    const Statement statement = prepare(sql.text, true);
    const SqliteFields fields(statement.get());
    return statement && tryStep(statement.get(), sql.values, [&] {
               if (visit)
                   visit(fields);
           });
}

bool SqliteSession::tryRunRow(const BoundSql& sql, bool pause)
{
    const bool before = std::exchange(pausing_, pause);
    const auto restore = qScopeGuard([&] { pausing_ = before; });
    const Statement statement = prepare(sql.text, true);
    if (!statement)
        return false;
    if (sqlite3_bind_parameter_count(statement.get()) != sql.count)
        throw Error(cause::wrongParameterCount);
    StatementBinding binding(statement.get());
    {
        auto reset = qScopeGuard([&statement] { sqlite3_reset(statement.get()); });
        sql.bindTo(binding);
        if (binding.failed())
            fail();
        if (binding.count() != sql.count)
            throw Error(cause::wrongParameterCount);
        reset.dismiss();
    }
    return tryStepBound(statement.get(), [] {});
}

bool SqliteSession::tryRunOnce(const Sql& sql, SqlResult& result, bool pause)
{
    const bool before = std::exchange(pausing_, pause);
    const auto restore = qScopeGuard([&] { pausing_ = before; });
    const Statement statement = prepare(sql.text, false);
    if (!statement)
        return false;
    result = {};
    std::vector<int> shown;
    for (int field = 0; field < sqlite3_column_count(statement.get()); ++field) {
        const QString name = QString::fromUtf8(sqlite3_column_name(statement.get(), field));
        if (!name.endsWith(keyColumnSuffix) && !name.endsWith(copyColumnSuffix)) {
            result.columns << name;
            shown.push_back(field);
        }
    }
    const qint64 changesBefore = sqlite3_total_changes64(handle());
    const bool done = tryStep(statement.get(), sql.values, [&] {
        QList<Value>& row = result.rows.emplace_back();
        for (const int field : shown)
            row << SqliteFields(statement.get()).value(field, typeOfField(statement.get(), field));
    });
    // Only the statement's own rows: not those that the triggers keeping copies changed after it.
    result.changed = sqlite3_total_changes64(handle()) == changesBefore ? 0 : sqlite3_changes64(handle());
    return done;
}

void SqliteSession::copyFile(const QString& schema, const QString& path, const std::function<void(qint64)>& copied)
{
    if (copyPages(schema, path, copied))
        return;
    constexpr int pagesAtOnce = 4096;
    SqliteSession copy(path, path);
    copy.tryRun({"PRAGMA journal_mode = OFF"}); // a half-written copy is thrown away whole
    sqlite3_backup* backup = sqlite3_backup_init(copy.handle(), "main", handle(), schema.toUtf8().constData());
    if (!backup)
        copy.fail();
    auto abandon = qScopeGuard([backup] { sqlite3_backup_finish(backup); });
    int code = SQLITE_OK;
    while (code == SQLITE_OK) {
        code = sqlite3_backup_step(backup, pagesAtOnce);
        copied(sqlite3_backup_pagecount(backup) - sqlite3_backup_remaining(backup));
    }
    abandon.dismiss();
    if (sqlite3_backup_finish(backup) != SQLITE_OK || code != SQLITE_DONE)
        copy.fail();
}

bool SqliteSession::copyPages(const QString& schema, const QString& path, const std::function<void(qint64)>& copied)
{
    const QByteArray name = schema.toUtf8();
    // In a rollback journal's mode the file itself holds every page that our read transaction sees, and no writer may
    // change it while we read; a write-ahead log would hold some of them elsewhere.
    const auto pragma = [&](const char* which) {
        SqlResult result;
        if (!tryRunOnce({QString("PRAGMA \"%1\".%2").arg(schema, which)}, result) || result.rows.empty() ||
            result.rows[0].isEmpty())
            return QString();
        return result.rows[0][0].toString();
    };
    const QString mode = pragma("journal_mode");
    const int pageSize = pragma("page_size").toInt();
    sqlite3_file* source = nullptr;
    if (!inTransaction() || mode.isEmpty() || mode.compare("wal", Qt::CaseInsensitive) == 0 || pageSize <= 0 ||
        sqlite3_file_control(handle(), name.constData(), SQLITE_FCNTL_FILE_POINTER, &source) != SQLITE_OK || !source ||
        !source->pMethods)
        return false;

    // The file is read through SQLite's own handle: opening and closing one of ours would end SQLite's locks on it.
    sqlite3_int64 size = 0;
    if (source->pMethods->xFileSize(source, &size) != SQLITE_OK)
        fail();
    QFile copy(path);
    if (!copy.open(QIODevice::WriteOnly))
        throw fileError("無法寫入檔案", path, failureOf(copy));
    constexpr int bytesAtOnce = 16 << 20;
    QByteArray buffer(bytesAtOnce, Qt::Uninitialized);
    for (sqlite3_int64 done = 0; done < size;) {
        const int amount = int(std::min<sqlite3_int64>(bytesAtOnce, size - done));
        if (source->pMethods->xRead(source, buffer.data(), amount, done) != SQLITE_OK)
            throw fileError("無法讀取檔案", place_, cause::diskFailing);
        if (!writeAll(copy, QByteArrayView(buffer.constData(), amount)))
            throw fileError("無法寫入檔案", path, failureOf(copy));
        done += amount;
        copied(done / pageSize);
    }
    putOnDisk(copy, path);
    return true;
}

bool SqliteSession::isAttached(const QString& schema) const
{
    return sqlite3_db_filename(handle(), schema.toUtf8().constData()) != nullptr;
}

std::optional<bool> SqliteSession::hasColumn(const QString& schema, const QString& table, const QString& column) const
{
    const int code =
        sqlite3_table_column_metadata(handle(), schema.toUtf8().constData(), table.toUtf8().constData(),
                                      column.toUtf8().constData(), nullptr, nullptr, nullptr, nullptr, nullptr);
    if (code == SQLITE_OK)
        return true;
    // A missing table or column is told apart from a structure that could not be read by its message alone.
    if (code == SQLITE_ERROR && std::string_view(sqlite3_errmsg(handle())).starts_with("no such table column"))
        return false;
    return std::nullopt;
}

bool SqliteSession::inTransaction() const
{
    return !sqlite3_get_autocommit(handle());
}

qint64 SqliteSession::changedRows() const
{
    return sqlite3_changes64(handle());
}

RowId SqliteSession::lastRowId() const
{
    return sqlite3_last_insert_rowid(handle());
}

} // namespace kesta
