#pragma once

// Data made before the ledger kept its records: what their payments dealt is written once, as it is brought in.

#include "platform/db/database.h"

namespace kesta {

/// Whether the data folder or backup holds the ledger's records, even none, or no payments at all: one made before the
/// records lacks their table.
bool holdsLedgerRecords(const QString& folder);

/// Writes the records of the stored payments, replayed in the order they were stored, as the rules of their time
/// dealt them as far as the stored rows tell: by key, filling the lines of a key in line order, each record capped at
/// what its line holds and not yet recorded; what cannot be placed is recorded nowhere, and what a line holds beyond
/// its records stays on it. Each payment line and each charge line recorded on is given its identity, and each slip
/// what it waived, read from its stored figures with `decimals` the till's. For data that have no records.
void recordOlderPayments(Transaction& tx, int decimals);

} // namespace kesta
