#pragma once

// Rental slips (`borrow` with lines of `britem`) and return slips (`retbor` with lines of `retitem`). Each save first
// takes the slip as stored back off the stock, then posts the slip as edited, in the caller's transaction.

#include "framework/library/document.h"
#include "framework/library/settings.h"

namespace kesta {

Details rentalDetails();
Details returnDetails();

/// The store that new slips start with: setting 3/155, unless it is blank or all zeros.
QString defaultStore(const Settings& settings);

/// Lines lent here have their returned quantities read again as they are stored, unless they were changed here.
void saveRental(Transaction& tx, Document& slip);
void deleteRental(Transaction& tx, const Document& slip);
void saveReturn(Transaction& tx, Document& slip);
void deleteReturn(Transaction& tx, const Document& slip);

/// A slip of one item of quantity 1, as the rental board makes them.
struct OneItem {
    QString number;
    QString item;
    QString member;
    /// On a return, the rental slip that lent the item.
    QString rentalSlip;
    QString store;
    Date date;
    /// On a rental, the expected return date.
    Date due;
    QString remark;
};

/// Refused unless the item is still free.
Verdict lendOneItem(Transaction& tx, const OneItem& rental);
/// Refused unless the item is still lent on that rental slip.
Verdict takeBackOneItem(Transaction& tx, const OneItem& itemReturn);

/// Whether the item stands as a tile showed it: free, or lent on that slip.
Verdict isStillFree(const Reader& db, const QString& item);
Verdict isStillLentOn(const Reader& db, const QString& item, const QString& rentalSlip);

/// Refuses a blank or a stored number, for slips whose numbers are typed.
Verdict checkNewNumber(const Reader& db, const TextColumn& key, const QString& number);

} // namespace kesta
