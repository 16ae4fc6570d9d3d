#pragma once

// Document numbers. A screen peeks when a document is begun and takes when it is saved, in the save's transaction, so
// that a save that refuses leaves the number to the next. A number taken and committed stays used, a number that a
// document already has is skipped, and a series that has run out is refused rather than repeated.

#include "framework/library/setting_catalogue.h"
#include "platform/db/database.h"

#include <QStringList>

namespace kesta {

class Site;

enum class NumberMode {
    Serial,  ///< prefix and five digits
    Typed,   ///< by the user
    Daily,   ///< year, month, day and a serial within the day
    Monthly, ///< prefix, year, month and a four-digit serial within the month
};

/// How one kind of document gets its number.
struct Numbering {
    /// For the kinds that can also be numbered by day or month.
    struct Periods {
        const TextColumn* counter = nullptr; ///< one row for each period, holding its last number without the prefix
        int monthlyYearDigits = 3;
        int dailyYearDigits = 4;
        int dailySerialDigits = 2;
    };

    const TextColumn* key;     ///< the column that it numbers
    const TextColumn* counter; ///< the last serial number, in a table of one row
    setting::NumberStyle style;
    Periods periods = {};
    /// A number taken continues after the highest number in use instead of filling the gaps below it.
    bool afterHighest = false;
};

NumberMode numberMode(const Site& site, const Numbering& numbering);
/// Whether the program gives the number, rather than the user.
bool isAutomatic(const Site& site, const Numbering& numbering);

// `date` is the document's, and matters only by day or month; the empty date stands for the working date.
// Where numbers are typed these give serial ones, which is what batch runs and the quick desks need.

/// The number that would be taken now; nothing is reserved. "" when the series has run out.
QString peekNumber(const Site& site, const Numbering& numbering, Date date = {});
/// In a transaction of its own, so that the number stays used whatever follows: for a stop that comes after the number,
/// and for the batch runs.
Outcome<QString> takeNumber(const Site& site, const Numbering& numbering, Date date = {});
Outcome<QStringList> takeNumbers(const Site& site, const Numbering& numbering, Date date, int count);
/// Inside the caller's transaction, and undone with it.
Outcome<QString> takeNumber(Transaction& tx, const Site& site, const Numbering& numbering, Date date = {});
Outcome<QStringList> takeNumbers(Transaction& tx, const Site& site, const Numbering& numbering, Date date, int count);
/// On a server, sends the move of the counter that `takeNumbers` of the same would make inside the transaction, to go
/// with its next statement that waits, so that the take later waits for nothing: for a second series whose numbers a
/// save takes after its own. A move sent so that no take comes for is put back with the commit, and uses up no number.
/// Nothing is sent on a file, nor where the take would read the counter first.
void sendNumbersAhead(Transaction& tx, const Site& site, const Numbering& numbering, Date date, int count);
/// In a transaction of its own, marks as used a number that was taken in a transaction that did not commit, as if it
/// had been taken apart: the counter goes up to it, and never down where others have taken numbers since.
void keepNumberUsed(const Site& site, const Numbering& numbering, const QString& number, Date date = {});

/// Overwrites a one-row counter, as the settings pages do; the row is made if there is none.
void setCounter(Transaction& tx, const TextColumn& counter, const QString& lastNumber);

namespace numbering {

Numbering member();
Numbering memberGroup();
Numbering contactCase();
Numbering memberMessage();
Numbering todo();
Numbering valueRecord();
Numbering development();
Numbering developmentTarget();
Numbering charge();
Numbering refund();
Numbering payment();
Numbering cashVoucher();
Numbering invoicePurchase();
Numbering courtesyGift();
Numbering rental();
Numbering rentalReturn();
Numbering requisition();
Numbering picking();
Numbering classOpening();
Numbering registration();
Numbering rollCall();
Numbering booking();
Numbering bookedAttendance();
Numbering ticketIssue();
Numbering ticketTakeOut();
Numbering ticketSale();
Numbering ticketCollection();
Numbering monthlyCharge();
Numbering monthlyWork();
Numbering workOrder();

} // namespace numbering

} // namespace kesta
