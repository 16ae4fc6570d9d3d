#pragma once

// The income voucher that a payment slip leaves in the cash book.

#include "framework/library/document.h"
#include "framework/library/site.h"

namespace kesta {

bool postsPayments(const Settings& settings);
/// Refuses while posting is on and voucher numbers are typed.
Verdict checkVoucherNumbering(const Site& site);

/// Writes the slip's voucher anew, under the number in its `cashno`; a slip without one is given the next.
/// The caller stores the header.
Verdict postcash(Transaction& tx, const Site& site, Document& slip);

} // namespace kesta
