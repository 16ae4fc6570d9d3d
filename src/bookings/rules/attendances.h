#pragma once

// Attendances at booked lessons (inclass, with its fee lines initem). An attendance owns at most one charge slip,
// named in `gtradeno`, whose lines are its fee lines that have a fee item, each charge line carrying its fee line's
// `pkno`. The charge line is the truth of what is paid; the fee line's `payamo` mirrors it.

#include "framework/library/document.h"
#include "framework/library/site.h"
#include "tickets/rules/till.h"

namespace kesta {

/// The fee lines: stamped with the header's particulars, renumbered, given a `pkno` from `imaxno` for good. A line
/// without a fee item and with no amount is dropped.
const Details& attendanceDetails();

/// Where charge numbers are typed, no attendance can be saved.
Verdict checkAttendanceNumbering(const Site& site);

/// In the save's transaction: an attendance that has a charged line and no slip yet takes a charge number, given back
/// when the save refuses.
Verdict numberChargeSlip(Transaction& tx, const Site& site, Document& attendance);

/// The attendance's part of its save, in place of writing it: its charge slip brought in line with the charged lines,
/// the paid amounts mirrored onto the fee lines, the header and lines written, the booking marked attended (and one
/// that it no longer names released), and the ticket collections made from it while it was unsaved linked to its
/// number. Refuses a save that would drop or re-key a charge line that carries a payment, and one that takes a booking
/// that another attendance names by now ("S此會員已報到"), storing nothing.
Verdict storeAttendance(Transaction& tx, Document& attendance, const QStringList& collections = {});

/// Deletes the stored attendance with its lines and charge slip, and releases its booking. Payments and collections
/// stay. Refused while a line of its slip carries a payment.
Verdict eraseAttendance(Transaction& tx, const Document& stored);

/// What the attendance's slip still has open: the sum of its lines' amounts less what is paid on them, over the lines
/// that are not closed.
Decimal unpaidOfAttendance(const Reader& db, const Row& attendance);

/// Links the collections to the attendance's number, cut to their width.
void relinkCollections(Transaction& tx, const QStringList& collections, const QString& attendance);

/// One payment at the attendance's checkout: the tenders (cash, card, cheque, discount and their particulars) are
/// spread over the slip's open lines in order; the change comes out of the cash. Stored through the payment service
/// with the source "上課報到" and the current shift; each fee line's `payamo` follows its charge line. Returns the
/// payment's number and the change.
struct CheckoutResult {
    QString payment;
    Decimal change;
};
Outcome<CheckoutResult> payAttendance(const Site& site, const QString& attendance, const Row& tenders);

/// The till window's request for the attendance's checkout: its charge slip, number and member shown, what it is due
/// and has open, cash, cheque, discount and a card number taken, and the payment stored by `payAttendance`.
TillRequest attendanceTill(const Reader& db, const Row& attendance);

} // namespace kesta
