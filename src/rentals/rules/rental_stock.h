#pragma once

// How rentals and returns move the stock of goods, in total (`goods.quantity`) and by store (`dgoods`), the returned
// quantities of rental lines, and the renter that the goods carry. Every movement reads what it changes inside the
// caller's transaction, which holds the one writer lock, so two desks posting at once lose nothing.

#include "platform/db/database.h"
#include "schema/schema.h"

namespace kesta {

/// What a rental line still holds out of stock: lent less returned.
Decimal openRentalQuantity(const Row& rentalLine);

/// Takes the quantity out of the item's stock and the store's; a store without a row gets one.
void lendPosting(Transaction& tx, const QString& store, const QString& item, Decimal quantity);
/// Puts it back where rows exist; none is made.
void lendReversal(Transaction& tx, const QString& store, const QString& item, Decimal quantity);

/// The rental line that a return line being posted acts on: that with the rental slip's number and `bpkno`, when it
/// is a line of the item; else the item's first line on that slip.
std::optional<Row> rentalLineFor(const Reader& db, const QString& rentalSlip, const QString& item, int lineNumber);

/// Where a stored return line's quantity went. A line stored before that was kept is on the line that it names, the
/// return's rental slip, its `bpkno` and its goods, if that stands; if not, a line brought in from a rental line
/// (`bpkno` not 0) is taken as on one deleted since, and one typed by hand as on none.
ReturnReach::Code reachOf(const Reader& db, const QString& rentalSlip, const Row& returnLine);
/// The rental line that a stored return line is on, while it stands.
std::optional<Row> reachedLine(const Reader& db, const QString& rentalSlip, const Row& returnLine);

/// Puts the returned quantity back in stock, and raises that of the rental line that the return line reaches; the
/// line is marked with where its quantity went.
void returnPosting(Transaction& tx, const QString& store, const QString& rentalSlip, Row& returnLine, Date date);
/// Takes a stored return line back: off the very rental line that it is on, if any, and off stock, unless that rental
/// line has gone since, taking the line's quantity with it. False in that case, where nothing moves.
bool returnReversal(Transaction& tx, const QString& store, const QString& rentalSlip, const Row& returnLine);
/// Before a rental line goes: the return lines on it are on a deleted line from now on.
void detachReturns(Transaction& tx, const Row& rentalLine);

/// Marks the item as lent on that rental slip.
void stampRenter(Transaction& tx, const QString& item, const Row& rental);
/// Marks the item as free.
void clearRenter(Transaction& tx, const QString& item);

/// "Y" once nothing is open, "N" while something is.
QString closingMark(const Row& rentalLine);

} // namespace kesta
