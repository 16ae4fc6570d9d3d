#pragma once

// The requisition lines that still owe something, listed for the clerk to tick and hand out.

#include "platform/db/database.h"

#include <optional>

namespace kesta {

class Site;

/// Ticked in a list of open lines: 1 to hand out, 0 to leave.
extern const IntegerColumn chosen;

/// What the bring-in dialog is opened with in `Arguments::more`; the member is `Arguments::member`. It hands back the
/// ticked rows of `listOpenLines` in `Result::more`, as `Rows`.
struct BringInOptions {
    /// Whether a scanned barcode must carry the member's latest check-in.
    bool checksCheckIn = false;
};

/// Any of them may be blank, and then asks nothing.
struct OpenLineFilter {
    QString member = {};
    QString requisition = {};
    QString group = {};
    QString goods = {};
    QString memberKind = {};
    /// Of the requisition lines' dates; none asks nothing.
    std::optional<Range> dates = {};
};

/// The open lines, by requisition and `pkno`, with the member's kind and the names of goods and group. Each row holds
/// `chosen` 1, and its open quantity in both `tradeqty` and `shipqty`; `ptradeno` and `ppkno` name the line itself,
/// and its `pkno` is 0, ready to become a picking line.
Rows listOpenLines(const Reader& db, const OpenLineFilter& filter);
/// An empty listing of that shape.
Rows noOpenLines();

/// A picking line for a listed row, for the slip's lines in the order given.
Row pickingLineFor(const Row& listed);

/// The front desk hands out the ticked rows of a listing in full, on a picking slip numbered serially.
/// A line that another desk has picked from since it was listed refuses the whole; nothing is then saved.
Outcome<QString> pickAtDesk(const Site& site, const QString& member, const Rows& listed);

} // namespace kesta
