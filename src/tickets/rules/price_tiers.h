#pragma once

// The quantity tiers of a ticket type, which price a batch of tickets sold together.

#include "platform/db/database.h"

namespace kesta {

/// Whether the member buys at member prices: one who pays by charge mode 1 or 4.
bool paysMemberPrice(const Reader& db, const QString& member);

/// How a tier whose price is 0 is read.
enum class EmptyTier {
    AsStored,
    /// The second and third tiers take the price of the tier before them, as the back office prices a run.
    TakesTheOneBefore,
};
/// The unit price of `quantity` tickets of the type, for that member. A tier not in use carries the prices of the
/// one before it.
Decimal tierPrice(const Reader& db, const QString& type, const QString& member, qint64 quantity,
                  EmptyTier empty = EmptyTier::AsStored);
/// The days of validity of `quantity` tickets of the type.
int tierValidityDays(const Reader& db, const QString& type, qint64 quantity);

} // namespace kesta
