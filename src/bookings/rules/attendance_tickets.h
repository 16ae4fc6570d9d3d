#pragma once

// The tickets that a member hands in for one attendance: entered one by one or by package, then stored at once as one
// ticket collection through the collection rules, whatever becomes of the attendance.

#include "framework/library/document.h"
#include "framework/library/site.h"

namespace kesta {

/// A ticket as it was accepted: each is collected as that ticket, whatever its type.
struct AcceptedTicket {
    QString number;
    QString type;
};

/// What an entry adds, and the warning about an expired ticket that the site lets through.
struct TicketEntry {
    std::vector<AcceptedTicket> tickets;
    QString warning;
};

/// A ticket number: refused when collected already, unsold where the site refuses those, expired where it refuses
/// those, or in the list already.
Outcome<TicketEntry> enterTicketNumber(const Reader& db, const Site& site, const QString& number,
                                       const std::vector<AcceptedTicket>& list);
/// The uncollected tickets of a package, by number.
Rows uncollectedTicketsOfPackage(const Reader& db, const QString& package);
/// The chosen tickets of a package, in their order, up to the first expired one where the site refuses those.
TicketEntry enterPackageTickets(const Site& site, const Rows& chosen, const std::vector<AcceptedTicket>& list);

/// The attendance that the collection is made for.
struct CollectionFor {
    QString attendance;
    QString member;
    QString course;
    QString teacher;
    QString equipment;
    QString staff;
    Date date;
    /// The header's quantity, where the clerk has typed one; else the number of lines.
    std::optional<Decimal> quantity = {};
};

/// Stores the collection under that number: one line for each ticket of the list as it stands now that is neither
/// collected meanwhile nor expired where the site refuses those. Returns how many tickets it took.
Outcome<int> collectForAttendance(const Site& site, const CollectionFor& of, const QString& number,
                                  const std::vector<AcceptedTicket>& tickets);

} // namespace kesta
