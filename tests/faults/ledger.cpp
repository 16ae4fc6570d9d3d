#include "faults/ledger.h"

#include "platform/core/error.h"
#include "support/money/random_cashier.h"

#include <QFile>

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

namespace kesta {

namespace {

/// The same clock in every process of the machine.
qint64 now()
{
    timespec time{};
    ::clock_gettime(CLOCK_MONOTONIC, &time);
    return qint64(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

QString cells(const Row& row, const std::vector<const Column*>& columns)
{
    QStringList values;
    for (const Column* column : columns)
        values << row.value(*column).toString();
    return values.join(u',');
}

QString linesOf(const Reader& db, const Query& query, const std::vector<const Column*>& columns)
{
    QStringList lines;
    for (const Row& line : db.rows(query))
        lines << cells(line, columns);
    lines.sort();
    return lines.join(u';');
}

/// A slip's row id and number. SQLite gives the row id of a new slip whose save was cut off to the next one again.
QString keyOf(const Row& header)
{
    const Table* table = header.shape()->table();
    const QString number = table == &charge ? header[charge.tradeno] : header[paycharge.cashino];
    return table->name() + u'#' + QString::number(header.id()) + u'/' + number;
}

QByteArray savingLine(qint64 time, const QString& key, const QString& state)
{
    return QString("saving\t%1\t%2\t%3\n").arg(time).arg(key, state).toUtf8();
}

constexpr qint64 never = std::numeric_limits<qint64>::max();

/// A slip's state as one workstation left it: from just before its commit until the commit is known to be over.
struct Event {
    qint64 before = 0;
    /// Never, for a save that was under way when its process was killed.
    qint64 after = never;
    QString state;
    /// The log that tells of it.
    int log = 0;

    bool surelyBefore(const Event& other) const { return after < other.before; }
    bool inFlight() const { return after == never; }
};

/// What the logs tell of the slips.
struct Account {
    std::map<QString, std::vector<Event>> events;
    /// The batch runs that were under way when their process was killed, by their log and when they began. A run
    /// tells its slips only after its commit: those of such a run may be stored and told of by no log.
    std::vector<std::pair<int, qint64>> batchesCutOff;

    /// Whether a stored slip may be one of those. No log tells of it, or only of saves whose processes were killed
    /// before such a run began, which were found whole or absent at the next start: a slip whose save was cut off
    /// and rolled back leaves its row id and number to the next slip, which a run cut off in its turn may have made.
    bool untold(const QString& key) const
    {
        const auto history = events.find(key);
        if (history == events.end())
            return true;
        return std::ranges::any_of(batchesCutOff, [&](const std::pair<int, qint64>& batch) {
            return std::ranges::all_of(history->second, [&](const Event& event) {
                return event.inFlight() && event.log != batch.first && event.before < batch.second;
            });
        });
    }
};

Account readLogs(const QStringList& paths)
{
    Account account;
    for (int log = 0; log < paths.size(); ++log) {
        QFile file(paths[log]);
        if (!file.open(QIODevice::ReadOnly))
            throw Error("cannot read " + paths[log]);
        std::vector<std::pair<QString, Event>> pending;
        std::optional<qint64> batch;
        for (const QByteArray& line : file.readAll().split('\n')) {
            const QString text = QString::fromUtf8(line);
            const QString kind = text.section(u'\t', 0, 0);
            const qint64 time = text.section(u'\t', 1, 1).toLongLong();
            if (kind == "saving") {
                pending.emplace_back(text.section(u'\t', 2, 2),
                                     Event{.before = time, .state = text.section(u'\t', 3), .log = log});
            } else if (kind == "batch") {
                batch = time;
            } else if (kind == "stored" || kind == "failed") {
                for (auto& [key, event] : pending) {
                    event.after = time;
                    if (kind == "stored")
                        account.events[key].push_back(event);
                }
                pending.clear();
                batch.reset();
            }
        }
        for (auto& [key, event] : pending) // cut off by a kill: it may or may not have happened
            account.events[key].push_back(event);
        if (batch)
            account.batchesCutOff.emplace_back(log, *batch);
    }
    return account;
}

/// The state of each charge and payment slip, by its key.
std::map<QString, QString> storedSlips(const Reader& db)
{
    std::map<QString, QString> stored;
    for (const Table* table : {static_cast<const Table*>(&charge), static_cast<const Table*>(&paycharge)})
        for (const Row& header : db.rows(from(*table)))
            stored[keyOf(header)] = slipState(db, header);
    return stored;
}

} // namespace

SaveLog::SaveLog(const QString& path)
    : descriptor_(::open(path.toLocal8Bit().constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644)),
      stepBegan_(now())
{
    if (descriptor_ < 0)
        throw Error("cannot write " + path);
}

SaveLog::~SaveLog()
{
    ::close(descriptor_);
}

void SaveLog::follow(RandomCashier& cashier, const Reader& db)
{
    cashier.beforeCommit = [this](const Reader& tx, const Row& header, bool deleting) {
        if (header.isNew())
            throw Error("a slip about to be committed has no row id");
        write(savingLine(now(), keyOf(header), deleting ? QString() : slipState(tx, header)));
    };
    cashier.beforeBatch = [this] { write(QString("batch\t%1\n").arg(now()).toUtf8()); };
    cashier.afterBatch = [this, &db](const QStringList& numbers) {
        for (const QString& number : numbers) {
            // Another workstation may have changed it since, which only widens what the check allows.
            auto header = db.find(paycharge.cashino, number);
            if (!header)
                header = db.find(charge.tradeno, number);
            if (header)
                write(savingLine(stepBegan_, keyOf(*header), slipState(db, *header)));
        }
    };
}

void SaveLog::stepEnded(bool stored)
{
    stepBegan_ = now();
    write(QString("%1\t%2\n").arg(stored ? "stored" : "failed").arg(stepBegan_).toUtf8());
}

void SaveLog::noteUntold(const Reader& db, const QStringList& logPaths)
{
    const Account account = readLogs(logPaths);
    const qint64 time = now();
    for (const auto& [key, state] : storedSlips(db)) {
        if (account.untold(key))
            write(savingLine(time, key, state));
    }
    stepEnded(true);
}

void SaveLog::write(const QByteArray& line)
{
    // One call, unbuffered, so that a kill right after it keeps the whole line.
    if (::write(descriptor_, line.constData(), size_t(line.size())) != line.size())
        throw Error("cannot write the log of saves");
}

QString slipState(const Reader& db, const Row& stale)
{
    const auto header = db.reread(stale);
    if (!header)
        return {};
    if (header->shape()->table() == &charge)
        return cells(*header, {&charge.tradeno, &charge.ctmno}) + u'|' +
               linesOf(db, from(chargei).where(chargei.tradeno == (*header)[charge.tradeno]),
                       {&chargei.itemno, &chargei.exdate, &chargei.amount});
    return cells(*header, {&paycharge.cashino, &paycharge.ctmno, &paycharge.datadate, &paycharge.cashpay,
                           &paycharge.crdpay, &paycharge.totpay}) +
           u'|' +
           linesOf(db, from(paychai).where(paychai.cashino == (*header)[paycharge.cashino]),
                   {&paychai.tradeno, &paychai.itemno, &paychai.exdate, &paychai.tpay, &paychai.clsmark});
}

QStringList unaccountedSlips(const Reader& db, const QStringList& logPaths)
{
    const Account account = readLogs(logPaths);
    std::map<QString, QString> stored = storedSlips(db);
    QStringList faults;
    for (const auto& [key, history] : account.events) {
        const QString actual = stored.contains(key) ? stored[key] : QString();
        if (!actual.isEmpty() && account.untold(key))
            continue; // a batch run's, which the next start writes down as it found it
        // Unlogged slips are made only by batch runs, whose slips are logged once they are stored or else at the next
        // start: so a slip of which nothing is surely known was new to the save that was cut off.
        const bool nothingSure = std::ranges::all_of(history, &Event::inFlight);
        const bool allowed = (nothingSure && actual.isEmpty()) || std::ranges::any_of(history, [&](const Event& event) {
                                 const bool replaced = std::ranges::any_of(history, [&](const Event& later) {
                                     return !later.inFlight() && event.surelyBefore(later);
                                 });
                                 return !replaced && event.state == actual;
                             });
        if (!allowed) {
            QStringList allowedStates;
            for (const Event& event : history)
                allowedStates << (event.state.isEmpty() ? "(none)" : event.state);
            faults << QString("%1 holds %2, but was saved as %3")
                          .arg(key, actual.isEmpty() ? "(none)" : actual, allowedStates.join(" then "));
        }
    }
    return faults;
}

} // namespace kesta
