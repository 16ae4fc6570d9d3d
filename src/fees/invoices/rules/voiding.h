#pragma once

// Voided invoice numbers are the rows of `badrecp`. A payment slip's `outmark` says whether its number is among them; a
// slip whose number was reset keeps the mark until it is numbered again.

#include "platform/db/database.h"

namespace kesta {

bool isVoided(const Reader& db, const QString& invoiceNumber);

/// Brings a changed `recpno` to capitals and `outmark` in line with it. Whoever may have changed a payment slip's
/// invoice number calls this inside the transaction, before writing the slip.
void followInvoiceNumber(const Reader& db, Row& slip);

/// Stores the row of `badrecp`, new or edited, its number in capitals, and marks the slips that carry the number.
Verdict saveVoiding(Transaction& tx, Row& voiding);
/// Deletes the row, and clears those marks.
void deleteVoiding(Transaction& tx, const Row& voiding);

} // namespace kesta
