#pragma once

// Other modules that wrote down what a payment paid: they are told when that payment is edited or deleted, so that
// their record follows it.

#include "framework/library/document.h"
#include "platform/db/database.h"

#include <functional>

namespace kesta {

/// Called inside the transaction that edits or deletes a stored payment, after its charge lines have been settled
/// again: with the slip as it was stored, and the slip now stored in its place, or none where it was deleted.
using PaymentFollower = std::function<void(Transaction& tx, const Document& before, const Document* after)>;

/// Registers a follower for the rest of the program's run; each is told of every edit and delete.
void followPayments(PaymentFollower follower);
/// Tells every follower of one edit or delete.
void tellPaymentFollowers(Transaction& tx, const Document& before, const Document* after);

} // namespace kesta
