#pragma once

// What must hold of charges, payments, refunds and posted vouchers at every moment between two transactions.

#include "platform/db/database.h"

#include <QStringList>

#include <set>

namespace kesta {

/// One text for each thing that is wrong; empty when the books are sound. It assumes that payments name only charge
/// lines that exist, and that no paid line was re-keyed or deleted. While others write, hand it a transaction.
/// Handed the payments whose tenders a clerk typed apart from their lines, it also holds every other payment's total
/// to what its lines credit.
QStringList moneyFaults(const Reader& db, const std::set<QString>* typedApart = nullptr);

/// Every row of those tables, without the counters: equal before and after means that nothing changed.
QStringList moneySnapshot(const Reader& db);

} // namespace kesta
