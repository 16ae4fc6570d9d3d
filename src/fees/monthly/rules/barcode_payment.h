#pragma once

// Paying many charge slips at once, by scanning the numbers printed on them.

#include "fees/payments/rules/payment_slips.h"

namespace kesta {

/// The grid: charge lines that can be named by row, of the columns that it shows and that a payment line takes of
/// them, with `costi.itemname`, `openBalance` as it was at the scan, `ctm.ctmname` and `paychai.tpay`, what is paid
/// now.
Rows emptyScanGrid();

/// Appends the lines of the slip that are not closed, unless the grid has them already. Refuses a slip that is not
/// on file, and one on which nothing is owed. Returns what the lines added owe, each rounded.
Outcome<Decimal> scanSlip(const Site& site, Rows& grid, const QString& slipNumber);

/// Spreads the total over the grid's scan-time balances, first line first; the lines after it keep what they had.
void spreadOverGrid(Rows& grid, Decimal total);

struct ScanPayment {
    TaxKind::Code taxKind = TaxKind::Apart;
    QString batch = {};
};

/// A payment slip for each member with something paid, in member order, all in one transaction. A charge line whose
/// balance is no longer that of the scan refuses the whole. Returns the numbers.
Outcome<QStringList> payScannedSlips(const Site& site, const Rows& grid, const ScanPayment& payment);

} // namespace kesta
