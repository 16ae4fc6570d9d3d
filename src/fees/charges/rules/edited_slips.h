#pragma once

// Charge slips while a clerk edits them: a header of `charge` with lines of `chargei`.

#include "framework/library/document.h"

namespace kesta {

Details chargeDetails();

/// Sets the header's total from the lines as they stand.
void addUpCharges(Document& slip);
/// After lines have been generated: drops those without a fee item, numbers the rest and adds up.
void closeUpCharges(Document& slip);

/// Writes only what the clerk changed, so a payment made meanwhile stands, and takes the totals from the stored lines.
void saveChargeSlip(Transaction& tx, Document& slip);

} // namespace kesta
