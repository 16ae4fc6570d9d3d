#pragma once

// The list of work items.

#include "platform/db/database.h"

namespace kesta {

/// Gives each item of the list whose `pkno` is 0 the next one, in list order, after the largest on the list or stored
/// by anyone, less the rows that the edit deletes. Call it in the save's transaction.
void numberWorkItems(Transaction& tx, Rows& items);

} // namespace kesta
