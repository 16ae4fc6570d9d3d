#pragma once

// An invoice handed over stands for one slip and one amount. While any number of a payment slip's invoice is given out
// and not voided, the slip may be neither deleted nor changed in anything that the invoice prints, and no other slip
// may carry one of its numbers.

#include "fees/invoices/rules/invoice.h"

namespace kesta {

/// The numbers of the slip's invoice that are given out and not voided: each that the register gives the slip (a roll
/// invoice has one for each page, and the slip carries the last), and the one that it carries once it is printed.
QStringList liveInvoiceNumbers(const Reader& db, const Row& slip);

/// Refuses while the slip has a live invoice, naming its numbers and the screen that voids them.
Verdict checkInvoiceVoided(const Reader& db, const Row& slip);

/// Voids every live number of the slip's invoice, as the voiding screen does one number at a time, and marks the slip.
void voidInvoiceOf(Transaction& tx, const Row& slip, Date date);

/// Refuses an invoice number typed on the slip that another slip carries, that the register gives to another, or that
/// is voided, whatever the case of its letters; the refusal names the slip's box of the number.
Verdict checkTypedInvoiceNumber(const Reader& db, const Row& slip);

/// What the stored version of a slip prints on its live invoice, taken before an edit, to hold the edit to it.
class InvoiceHold {
public:
    InvoiceHold(const Site& site, const Reader& db, const Row& slip);
    /// Refuses where the slip as the edit has stored it would print otherwise.
    Verdict verdict(const Reader& db, const Row& slip) const;

private:
    const Site& site_;
    std::optional<Invoice> printed_;
};

} // namespace kesta
