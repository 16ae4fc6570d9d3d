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

/// The rental line that a return line acts on: that with the rental slip's number and `bpkno`, when it is a line of
/// the item; else the item's first line on that slip.
std::optional<Row> rentalLineFor(const Reader& db, const QString& rentalSlip, const QString& item, int lineNumber);

/// Puts the returned quantity back in stock, and raises the rental line's returned quantity. Returns the `pkno` of the
/// rental line that it reached, or 0 when the slip has no line of the item.
int returnPosting(Transaction& tx, const QString& store, const QString& rentalSlip, const QString& item, int lineNumber,
                  Decimal quantity, Date date);
/// Takes a stored return back off stock and off the rental line that it names, if that is still there.
void returnReversal(Transaction& tx, const QString& store, const QString& rentalSlip, const QString& item,
                    int lineNumber, Decimal quantity);

/// Marks the item as lent on that rental slip.
void stampRenter(Transaction& tx, const QString& item, const Row& rental);
/// Marks the item as free.
void clearRenter(Transaction& tx, const QString& item);

/// "Y" once nothing is open, "N" while something is.
QString closingMark(const Row& rentalLine);

} // namespace kesta
