#pragma once

// Giving invoice numbers to payment slips and taking them back. The counter, the register `id_recp` and the slip always
// change in one transaction.

#include "platform/db/database.h"

namespace kesta {

class Site;

/// How one attempt to number a slip ended.
struct Allotment {
    enum Kind {
        Given,
        AlreadyNumbered,
        PassedOver, ///< the slip gets no number, but the next one may
        Clash,      ///< the track's next number was in use, and the counter has moved past it
        Refused,    ///< the track gives no more numbers
        /// The slip may not be numbered in this run, which ends there: the slips after it wait, so that the numbers
        /// still follow the slips' order once it may.
        Halted,
    };

    /// Whether the run goes no further.
    bool endsRun() const { return kind == Refused || kind == Halted; }

    Kind kind;
    /// As it is stored now.
    Row slip = {};
    /// What to tell the user, if anything; after a clash, the question whether to try again.
    QString message = {};
};

/// Numbers the slip if it still has no number, from the track that its tax kind takes.
Allotment allotInvoiceNumber(const Site& site, const QString& purchaseNumber, const Row& slip, bool zeroRatedToo);
/// Each further page on the roll printer is an invoice of its own. The slip carries the last page's number.
Allotment allotPageNumber(const Site& site, const QString& purchaseNumber, const Row& slip);

/// Marks the slips as printed, except any whose number was changed since it was read.
void markInvoicesPrinted(Database& db, const std::vector<Row>& slips);

Verdict checkResetRange(const Range& slipNumbers);
/// Takes the numbers and the printed marks off these slips, and frees every number they were given. The counters stay,
/// and so does the voided mark, which shows that the slip's invoice was voided until its next number replaces it.
void resetInvoiceNumbers(Database& db, const Range& slipNumbers);

} // namespace kesta
