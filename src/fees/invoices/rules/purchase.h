#pragma once

// A purchase is a row of `recpseq`: the invoice numbers that a company bought for some months, on two tracks.
// Months are written as the ROC year and two digits: "11503".

#include "platform/db/database.h"

namespace kesta {

/// The columns of a purchase that describe one of its ranges.
struct Track {
    /// The `rphitem.taxtype` of its letters.
    const char* kind;
    const TextColumn& head;
    const TextColumn& first;
    const TextColumn& last;
    /// The number last given.
    const TextColumn& counter;
    /// The date of the slip that received it.
    const DateColumn& lastDate;

    static Track triplicate();
    static Track duplicate();
};

/// Whether the triplicate track serves both kinds of invoice.
bool hasOneTrack(const Row& purchase);
/// The purchase of that number; an empty one if there is none.
Row readPurchase(const Reader& db, const QString& number);
/// Its company; an empty one if there is none.
Row sellerOf(const Reader& db, const Row& purchase);

/// Before a save.
Verdict checkRanges(const Row& purchase);
/// Before a run. Passing says nothing of a single track, which is tested when a number is taken from it.
Verdict checkFilledIn(const Row& purchase);

/// Fills an empty last month from the first, as the company files.
void proposeLastMonth(const Reader& db, Row& purchase);
bool coversDate(const Row& purchase, Date date);
/// Whole years that hold every date it covers, to narrow a query with.
Range yearsCovered(const Row& purchase);
/// The year of a month's text; 0 if it has none.
int yearOfMonth(const QString& month);

/// The number that the track would give next, without a look at its end.
QString peekInvoiceNumber(const Row& purchase, const Track& track);
/// Takes the track's next number, and stores the counter. `purchase` must have been read inside this transaction.
Outcome<QString> getrecp(Transaction& tx, Row& purchase, const Track& track);

} // namespace kesta
