#pragma once

// What must hold of the other modules' documents at every moment between two transactions, beside the money rules.

#include "platform/db/database.h"

#include <QStringList>

namespace kesta {

/// Every ticket's stamps name a stored document that holds it, and no ticket is on two take-outs, sales or
/// collections.
QStringList ticketFaults(const Reader& db);

/// Each charged fee line of an attendance has its charge line, of its item and amount, and no other line is on the
/// slip. (What the fee lines show as paid follows the charge lines at the attendance's own saves and checkouts only.)
QStringList attendanceFaults(const Reader& db);

/// No booking is attended twice, and each booking names the attendance that names it, or none.
QStringList bookingFaults(const Reader& db);

/// Where roll calls count lessons, each registration's counted lessons, paid and gift, are its roll-call lines
/// marked present.
QStringList lessonFaults(const Reader& db);

/// Each of the goods has its starting stock less what its rental lines still hold out, and more what return lines on
/// no rental line brought; each return line is on a line of its rental, of its goods, or on none; each rental line's
/// returned quantity is the sum of the return lines on it, and none is below 0.
QStringList rentalFaults(const Reader& db, Decimal startingStock);

/// Each requisition line's picked quantity is the sum of the picking lines that draw on it.
QStringList pickedQuantityFaults(const Reader& db);

/// Each member's count of visits is her visits stored, and she is inside at most once a day.
QStringList visitFaults(const Reader& db);

/// All of the above, for a site furnished by `ModuleSteps::furnish`.
QStringList moduleFaults(const Reader& db);

/// Every row of the other modules' documents and of what they move: equal before and after means that nothing
/// changed.
QStringList moduleSnapshot(const Reader& db);

} // namespace kesta
