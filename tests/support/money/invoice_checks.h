#pragma once

// What must hold of the invoice numbers at every moment between two transactions.

#include "platform/db/database.h"

#include <QStringList>

namespace kesta {

/// Every number in the register is carried by the slip that it names, or is an earlier page of that slip's roll
/// invoice, or is voided; no number is on two slips. One text for each thing that is wrong.
QStringList invoiceFaults(const Reader& db);

} // namespace kesta
