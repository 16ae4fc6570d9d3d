#pragma once

// What a refund can be worked out from: the member's payments, or an invoice.

#include "platform/db/database.h"

namespace kesta {

/// What the member paid in that period for those fee items, each payment line rounded first.
Decimal paidByMember(const Reader& db, const QString& memberCode, const Range& dates, const Range& items, int decimals);

/// A share of what was paid.
struct RateRefund {
    QString item;
    Decimal percent;
    Decimal paid;

    Verdict check() const;
    Decimal amount(int decimals) const { return (paid * percent / 100).rounded(decimals); }
};

/// For each charge slip paid under the invoice, its first payment line, with the member's name. A blank member is any.
Outcome<Rows> chargeSlipsOnInvoice(const Reader& db, const QString& invoiceNumber, const QString& memberCode);

} // namespace kesta
