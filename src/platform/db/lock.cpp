/*
 * Turns a table or record into numbered slots and claims them on the database's connection, for as
 * long as the returned object lives. The waiting calls repeat the same attempt as the try calls
 * until it succeeds. Claims are noted in the order obtained and released in reverse.
 */
#include "platform/db/lock.h"

#include "platform/db/engine/connection.h"

#include <QCryptographicHash>
#include <QThread>
#include <QtEndian>

namespace kesta {

namespace {

using Claims = std::vector<Lock::Claim>;

/// A table's slot comes from its name, the same in every process; its records have the slots that follow.
qint64 slotOf(const Table& table)
{
    constexpr int recordBits = 40;
    constexpr quint32 tableSlots = 1 << 22;
    const QByteArray hash = QCryptographicHash::hash(table.name().toUtf8(), QCryptographicHash::Sha1);
    // The added 1 keeps table slots at 2^40 or above: remainder 0 gives 2^40, and its record 7
    // gives 2^40 + 7. Tables with equal remainders share slots and so exclude each other.
    return qint64(1 + qFromBigEndian<quint32>(hash.constData()) % tableSlots) << recordBits;
}

Claims claimsFor(const Table& table)
{
    return {{slotOf(table), true}};
}

Claims claimsFor(const Row& row)
{
    const Table* table = row.shape()->table();
    if (!table || row.isNew())
        return {}; // nobody else can reach it
    // The shared table claim lets locks on different records coexist, yet conflicts with the
    // exclusive one of a table lock.
    return {{slotOf(*table), false}, {slotOf(*table) + row.id(), true}};
}

} // namespace

Lock Lock::onRecord(Database& database, const Row& row)
{
    return take(database, claimsFor(row));
}

Lock Lock::onTable(Database& database, const Table& table)
{
    return take(database, claimsFor(table));
}

std::optional<Lock> Lock::tryOnRecord(Database& database, const Row& row)
{
    return tryTake(database, claimsFor(row));
}

std::optional<Lock> Lock::tryOnTable(Database& database, const Table& table)
{
    return tryTake(database, claimsFor(table));
}

std::optional<Lock> Lock::tryAlone(Database& database)
{
    constexpr Claim alone{Connection::presenceSlot, true};
    if (!database.connection()->tryLockBriefly(alone))
        return std::nullopt;
    Lock lock(database.connection());
    lock.claims_.push_back(alone);
    return lock;
}

std::optional<Lock> Lock::tryTake(Database& database, const Claims& claims)
{
    Lock lock(database.connection());
    for (const Claim claim : claims) {
        // On failure, the destructor of `lock` releases the claims already obtained, so a waiting
        // caller holds none between attempts.
        if (!database.connection()->tryLock(claim))
            return std::nullopt;
        lock.claims_.push_back(claim);
    }
    return lock;
}

Lock Lock::take(Database& database, const Claims& claims)
{
    constexpr int pauseMs = 10;
    std::optional<Lock> lock;
    database.connection()->waitFor([&](bool pause) {
        lock = tryTake(database, claims);
        if (!lock && pause)
            QThread::msleep(pauseMs);
        return lock.has_value();
    });
    return std::move(*lock);
}

Lock::Lock(Lock&& other) noexcept = default;

Lock& Lock::operator=(Lock&& other) noexcept
{
    // Takes over the old claims and releases them on return, after the new ones are in place.
    const Lock earlier(std::move(*this));
    connection_ = std::move(other.connection_);
    claims_ = std::move(other.claims_);
    return *this;
}

Lock::~Lock()
{
    // The lock doesn't keep its connection alive; once that is gone, nothing is unlocked here.
    if (const auto connection = connection_.lock()) {
        for (const Claim claim : claims_ | std::views::reverse)
            connection->unlock(claim);
    }
}

} // namespace kesta
