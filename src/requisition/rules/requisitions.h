#pragma once

// Requisitions as a clerk edits them: a header of `gpreq` with lines of `gpreqi`.

#include "framework/library/document.h"

namespace kesta {

/// Lines without goods, or without both quantity and price, are dropped; the others take a `pkno` from `imaxno`.
Details requisitionDetails();

/// The header's total: each line's quantity times price, rounded before it is added.
void addUpRequisition(Document& requisition, int amountDecimals);
void addUpPicking(Document& slip, int amountDecimals);

/// What is still to be handed out on a requisition line: requested less picked.
Decimal openQuantity(const Row& requisitionLine);

} // namespace kesta
