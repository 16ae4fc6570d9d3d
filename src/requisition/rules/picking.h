#pragma once

// Picking slips hand out what requisitions ask for. Each requisition line keeps in `shipqty` what the stored picking
// lines that draw on it hold together; every change to picking lines goes through these, in its own transaction.

#include "framework/library/document.h"

namespace kesta {

/// The requisition line that a picking line draws on: `ptradeno` + `ppkno`.
Condition drawnOn(const Row& pickingLine);

/// Takes the lines' quantities off the requisition lines they draw on, as when a stored slip is replaced or deleted.
void takeOffPicked(Transaction& tx, const Rows& pickingLines);
/// Adds them, as when a slip is stored. Lines that draw on no requisition line on file change nothing.
void addPicked(Transaction& tx, const Rows& pickingLines);

Details pickingDetails();
/// The slip as it is stored now comes off, the edited one goes on. A slip changed meanwhile elsewhere is a conflict.
void savePickingSlip(Transaction& tx, Document& slip);
/// Deletes the slip as it is stored now, if it still is, taking its lines as they stand off what was picked.
void deletePickingSlip(Transaction& tx, const Document& stored);

/// Quantity times price, rounded before it is added, as every total of these slips is.
Decimal lineAmount(const Row& line, const NumberColumn& quantity, const NumberColumn& price, int decimals);

} // namespace kesta
