#pragma once

// What must hold once every document that the clerks made is deleted again, newest first, each through its own
// module's rules: the site is as it stood before the first of them.

#include "framework/library/site.h"
#include "support/money/every_payment_deleted.h"

#include <QStringList>

#include <map>
#include <set>

namespace kesta {

/// Follows the rental lines from one look to the next, to tell the goods whose stock the rentals' own rule leaves in
/// another store than it began in. A rental's save and delete move only what is still out on each of its lines, so
/// what came back on a line stays in the store that it came back to while the line is lent from another: once the line
/// is deleted, given other goods, or its rental moved to another store. Look after every change that may do it.
class RentalLineWatch {
public:
    void look(const Reader& db);
    /// The goods whose stock is then compared in total only, not store by store.
    const std::set<QString>& movedBetweenStores() const { return moved_; }

private:
    struct Seen {
        QString goods;
        Decimal returned;
        QString store;
    };
    std::map<RowId, Seen> seen_;
    std::set<QString> moved_;
};

/// What the documents move and leave behind: every row of the documents themselves, the goods on hand and at each
/// store, the tickets, the classes and their lessons. Equal before the first step and after every document is deleted
/// means that all of it was undone.
QStringList siteAsLeft(const Reader& db);

/// Deletes every document of every module but the payments, each kind in the order given and the kinds in an order
/// that lets each delete through: what the payments offset, then what consumes something before what it consumed, and
/// the charge slips last. Returns what the rules refused to delete, and what `check` finds after each delete.
QStringList deleteEveryDocumentButPayments(Transaction& tx, const Site& site,
                                           DeleteOrder order = DeleteOrder::NewestFirst,
                                           const AfterEachDelete& check = {});

/// Deletes every payment and then every other document in a transaction that is then undone, and tells what
/// `chargeLinesLeftFaults` finds between the two, what the rules refused, what `check` finds after each delete, and
/// how the site differs from `start`.
QStringList everyDocumentDeletedFaults(const Site& site, const RentalLineWatch& rentals, const QStringList& start,
                                       DeleteOrder order = DeleteOrder::NewestFirst, const AfterEachDelete& check = {});

} // namespace kesta
