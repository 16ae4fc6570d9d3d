/*
 * Holds callbacks in one process-wide list and runs them in the order they were added.
 */
#include "fees/payments/rules/payment_followers.h"

#include <vector>

namespace kesta {

namespace {

std::vector<PaymentFollower>& followers()
{
    // Built on the first call, so a follower can register even while other globals are still being
    // initialised.
    static std::vector<PaymentFollower> registered;
    return registered;
}

} // namespace

void followPayments(PaymentFollower follower)
{
    followers().push_back(std::move(follower));
}

void tellPaymentFollowers(Transaction& tx, const Document& before, const Document* after)
{
    for (const PaymentFollower& follower : followers())
        follower(tx, before, after);
}

} // namespace kesta
