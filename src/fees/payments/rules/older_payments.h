#pragma once

// Data made before the ledger kept its records: what their payments dealt is written once, as it is brought in.

#include "platform/db/database.h"

namespace kesta {

/// Whether the data folder or backup holds the ledger's records, even none, or no payments at all: one made before the
/// records lacks their table.
bool holdsLedgerRecords(const QString& folder);

/// A slip with more payment lines than this that name it is replayed by the greedy rule.
inline constexpr size_t mostPaymentLinesPlacedWhole = 6;

/// Writes the records of the stored payments, as the rules of their time dealt them as far as the stored rows tell.
/// Each record is capped at what its line holds and not yet recorded; what cannot be placed is recorded nowhere, and
/// what a line holds beyond its records stays on it.
///
/// A slip none of whose lines carried money from a key it had before (all slips of data without `carried`) is
/// replayed by key: each payment line in the order the payments were stored fills the lines of its key in line order.
/// On a slip that carried some, a line's money beyond `carried` comes only from payment lines of its present key, and
/// what it carried from any payment line that names the slip. The payment lines, by payment and line number, each fill
/// the lines that they reach, each taking all it has room for, until its money is placed or no line has room; of the
/// placings so made the replay takes the first that places the most money (all of it where they add up), then the
/// most on lines of the payment line's own key, then the fewest records, then that gives what the lines carried to
/// the lowest payment numbers first. It searches them whole for a slip of up to `mostPaymentLinesPlacedWhole` payment
/// lines in a bounded number of steps; past either, each payment line, by number, first fills what the lines of its
/// key are paid beyond what they carried, in line order, then all places what they have left where there is room,
/// what the lines carried included, in line order.
///
/// Each payment line and each charge line recorded on is given its identity, and each slip what it waived, read from
/// its stored figures with `decimals` the till's. For data that have no records.
void recordOlderPayments(Transaction& tx, int decimals);

} // namespace kesta
