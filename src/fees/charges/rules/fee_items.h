#pragma once

#include "platform/db/database.h"

namespace kesta {

/// Keeps a fee item under the code of each of these payment ways, and books a way that names no item to its own.
/// An item keeps its default amount and its member.
void keepFeeItemsForPaymentWays(Transaction& tx, Rows& ways);

/// Gives a charge line that has no amount yet the default amount of its fee item.
void takeDefaultCharge(const Reader& db, Row& line);

} // namespace kesta
