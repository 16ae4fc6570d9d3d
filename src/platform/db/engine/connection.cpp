/*
 * Keeps the state that both engines share (open or closed, transaction depth, tables written,
 * locks held) and leaves the work on the data to virtual functions of the engine. The depth
 * decides whether `begin`, `commit` and `rollBack` speak of a whole transaction or of a savepoint.
 * Each successful `begin` needs one `commit` or `rollBack`, and each successful `tryLock` one
 * `unlock`.
 */
#include "platform/db/engine/connection.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QThread>

namespace kesta {

namespace {

constexpr Lock::Claim presence{Connection::presenceSlot, false};

} // namespace

Connection::Connection(Location location, Containers containers)
    : location_(std::move(location)), containers_(std::move(containers))
{
}

bool Connection::isLinked(const QString& container) const
{
    return location_.url.isEmpty() && location_.linked.contains(container);
}

void Connection::open()
{
    if (open_)
        return;
    if (!tryLockBriefly(presence))
        throw Error(cause::underMaintenance);
    // Set before connecting, because `close` returns at once while `open_` is false: if `connect`
    // throws, the guard still disconnects and gives the presence back.
    open_ = present_ = true;
    auto failed = qScopeGuard([this] { close(); });
    connect();
    failed.dismiss();
}

void Connection::openAsHelper()
{
    if (std::exchange(open_, true))
        return;
    auto failed = qScopeGuard([this] { close(); });
    connect();
    failed.dismiss();
}

std::shared_ptr<Connection> Connection::helperReading()
{
    throw Error("這種資料庫不能另開連線讀取");
}

void Connection::close()
{
    if (inTransaction())
        throw Error("交易進行中,無法關閉資料庫");
    if (!std::exchange(open_, false))
        return;
    forgetInsertPlans();
    // The presence goes last, so that nobody can find themselves alone while this connection still
    // has the data open.
    disconnect();
    if (std::exchange(present_, false))
        unlock(presence);
}

void Connection::requireOpen() const
{
    if (!open_)
        throw Error("資料庫已關閉");
}

void Connection::selectTogether(const std::vector<Sql>& statements, const std::vector<Visit>& visits)
{
    for (std::size_t statement = 0; statement < statements.size(); ++statement)
        select(statements[statement], visits[statement]);
}

void Connection::takeTablesFrom(const QString& file, const std::vector<const Table*>&)
{
    throw Error(QString("資料庫不是檔案,無法併入 %1").arg(file));
}

void Connection::copyRows(const Table& table, const Columns&, const QStringList&,
                          const std::function<void(const char*, int)>&, bool)
{
    throw Error(QString("資料庫沒有資料表 %1 的 COPY 文字").arg(table.name()));
}

void Connection::begin(Access access, const QString& kind)
{
    requireOpen();
    if (depth_ == 0) {
        beginOutermost(access, kind);
        access_ = access;
        writesBegun_ += access == Access::Write;
    } else if (access_ == Access::Write) {
        // Every level uses the same name, since the engines take it to mean the innermost
        // savepoint.
        nest("SAVEPOINT nested");
    } else {
        throw Error("逐筆讀取進行中,無法開始存檔");
    }
    // Raised last: a begin that throws leaves the depth as it was and needs no rollback.
    ++depth_;
}

void Connection::beginWith(const QString& kind, const std::vector<Sql>& statements, const std::vector<Visit>& visits)
{
    requireOpen();
    if (depth_ > 0 || statements.empty()) {
        begin(Access::Write, kind);
    } else {
        const bool read = beginOutermostWith(kind, statements, visits);
        access_ = Access::Write;
        ++writesBegun_;
        ++depth_;
        if (read)
            return;
    }
    try {
        selectTogether(statements, visits);
    } catch (...) {
        rollBack();
        throw;
    }
}

void Connection::wrote(const Table* table)
{
    if (table)
        lastWritten_[table] = writesBegun_;
    else
        everyTableWritten_ = writesBegun_;
}

// A table written in transaction 4 is marked 4: by that mark, whoever noted 3 gets true and
// whoever noted 4 gets false, even where the write came after the note. A rollback leaves the
// marks standing.
bool Connection::writtenSince(const Table& table, quint64 since) const
{
    if (everyTableWritten_ > since)
        return true;
    const auto written = lastWritten_.find(&table);
    return written != lastWritten_.end() && written->second > since;
}

void Connection::commit()
{
    // The depth falls only once the statement has succeeded, so after a failed COMMIT `rollBack`
    // still has a transaction to end.
    control(depth_ == 1 ? "COMMIT" : "RELEASE nested");
    --depth_;
}

void Connection::rollBack() noexcept
{
    try {
        // ROLLBACK TO undoes the changes but keeps the savepoint, hence the RELEASE after it.
        undo(--depth_ == 0 ? QStringList{"ROLLBACK"} : QStringList{"ROLLBACK TO nested", "RELEASE nested"});
    } catch (const Error&) {
        // It fails when the engine has already rolled back on its own, or the server is gone, which comes to the same.
    }
}

bool Connection::holds(Lock::Claim claim) const
{
    return std::ranges::find(held_, claim) != held_.end();
}

bool Connection::tryLock(Lock::Claim claim)
{
    if (!holds(claim) && !acquire(claim))
        return false;
    // One entry for each taking: a claim taken twice is acquired once, and released by the second
    // `unlock`.
    held_.push_back(claim);
    return true;
}

bool Connection::tryLockBriefly(Lock::Claim claim)
{
    constexpr int attempts = 20;
    constexpr int pauseMs = 10;
    // Nineteen tries with 10 ms after each, then a last one below: at least about 190 ms before it
    // fails.
    for (int attempt = 1; attempt < attempts; ++attempt) {
        if (tryLock(claim))
            return true;
        QThread::msleep(pauseMs);
    }
    return tryLock(claim);
}

void Connection::unlock(Lock::Claim claim) noexcept
{
    held_.erase(std::ranges::find(held_, claim));
    try {
        if (!holds(claim))
            release(claim);
    } catch (const Error&) {
        // A lock whose server is gone is gone too.
    }
}

void Connection::waitFor(const std::function<bool(bool pause)>& attempt)
{
    QElapsedTimer timer;
    timer.start();
    if (attempt(!gaveUp_))
        return;
    const auto over = qScopeGuard([this] {
        if (waitHandler_)
            waitHandler_(-1);
    });
    do {
        // Without a handler the wait goes on until an attempt succeeds. `gaveUp_` outlives the
        // throw, so the next wait's first attempt does not pause.
        gaveUp_ = waitHandler_ && !waitHandler_(int(timer.elapsed()));
        if (gaveUp_)
            throw Cancelled();
    } while (!attempt(true));
}

ReadSnapshot::ReadSnapshot(Connection& connection)
{
    if (connection.inTransaction())
        return;
    connection.begin(Access::Read);
    begun_ = &connection;
}

// A snapshot taken inside a transaction began nothing and ends nothing. Otherwise a rollback is
// enough, as a read has nothing to commit.
ReadSnapshot::~ReadSnapshot()
{
    if (begun_)
        begun_->rollBack();
}

WriteError writeFailure(const Table* table, const Error& error)
{
    const QString what = table ? QString("資料表 %1 無法寫入").arg(table->name()) : QString("無法存檔");
    return {what + u':' + error.message(), table};
}

QString failureText(const QString& cause, const QString& engineText)
{
    return QString("%1 (%2)").arg(cause, engineText.simplified());
}

} // namespace kesta
