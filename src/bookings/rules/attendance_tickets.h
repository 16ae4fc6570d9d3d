#pragma once

// The tickets that a member hands in for one attendance: the use desk's entry checks and collection, cut down to one
// attendance. No surcharge is taken: an expired ticket is refused or only warned of, as the site says. The
// collection is stored at once, whatever becomes of the attendance.

#include "framework/library/document.h"
#include "framework/library/site.h"
#include "tickets/rules/desk.h"

namespace kesta {

/// A single ticket entered, with the tickets already taken: the desk's checks, an expired ticket refused where the
/// site refuses those and only warned of where it does not.
DeskTicketCheck checkAttendanceTicket(const Settings& settings, const Row& ticket, const std::vector<TicketRef>& taken,
                                      Date today);

/// The tickets of the entries that are still to be collected, read afresh: those collected meanwhile are dropped,
/// and expired ones where the site refuses them.
Rows attendanceCollectable(const Reader& db, const Settings& settings, const std::vector<TicketRef>& entries,
                           Date today);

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

struct Collected {
    QString number;
    int tickets;
};

/// Stores the collection through the collection rules, under the number typed or, where it is "", under the series'
/// next, taken in the save's transaction: one line for each entry that is still to be collected under the writer lock.
/// Returns its number and how many tickets it took.
Outcome<Collected> collectForAttendance(const Site& site, const CollectionFor& of, const QString& number,
                                        const std::vector<TicketRef>& entries);

} // namespace kesta
