#pragma once

#include "platform/db/database.h"

namespace kesta {

/// A claim that workstations agree to respect. It keeps out other locks, not reading or writing: a Transaction needs
/// none. It ends with this object or with the process. A workstation gets a lock that it already holds at once.
class [[nodiscard]] Lock {
public:
    // These wait, through the database's wait handler, and throw Cancelled if that gives up.
    // A table's lock and the locks of its records keep each other out. Take them before a transaction, not inside one.
    static Lock onRecord(Database& database, const Row& row);
    static Lock onTable(Database& database, const Table& table);

    // These give nothing if another workstation is in the way.
    static std::optional<Lock> tryOnRecord(Database& database, const Row& row);
    static std::optional<Lock> tryOnTable(Database& database, const Table& table);
    /// Nobody else has the data open, and nobody can open them while this lasts.
    static std::optional<Lock> tryAlone(Database& database);

    Lock(Lock&& other) noexcept;
    Lock& operator=(Lock&& other) noexcept;
    ~Lock();

    struct Claim {
        qint64 slot;
        bool exclusive;

        friend bool operator==(const Claim&, const Claim&) = default;
    };

private:
    explicit Lock(const std::shared_ptr<Connection>& connection) : connection_(connection) {}
    static std::optional<Lock> tryTake(Database& database, const std::vector<Claim>& claims);
    static Lock take(Database& database, const std::vector<Claim>& claims);

    std::weak_ptr<Connection> connection_;
    std::vector<Claim> claims_;
};

} // namespace kesta
