#pragma once

// Settling the open charge lines of many members in one run.

#include "fees/payments/rules/payment_slips.h"

namespace kesta {

/// A row of the batch is a charge line with its member's name and bank particulars, and these free columns.
namespace batch {
extern const NumberColumn toPay;                    ///< at first the open balance
extern const NumberColumn selected;                 ///< 1 or 0, as are the three ways
extern const NumberColumn inCash, byCheque, byCard; ///< at most one is ticked on a selected line
extern const DateColumn dueDate;                    ///< may be typed over; the line that was loaded is settled
extern const TextColumn remark;                     ///< never stored
} // namespace batch

struct BatchCriteria {
    Range members;
    Range items;
    Range dueDates;
    QString memberKind = {}; ///< blank for all
    QString paymentWay = {}; ///< blank for all
};

Rows emptyBatch();
/// The open lines, by member and due date, none of them selected.
Rows loadBatch(const Reader& db, const BatchCriteria& criteria);
/// The moment as yymmddhhmmss.
QString proposeBatchNumber(const Site& site);

/// Selects the line as paid in that way; null unselects it.
void selectBatchLine(Row& line, const NumberColumn* way);
/// After that way's tick has changed.
void followBatchWay(Row& line, const NumberColumn& way);

struct BatchTotals {
    /// What the run takes for the selected lines, each cut down to the decimals of the totals.
    Decimal selected;
    Decimal unselected;
};
BatchTotals addUpBatch(const Site& site, const Rows& lines);

/// Refuses an empty batch, and a site that types its payment numbers.
Verdict checkBatch(const Site& site, const Rows& lines);
/// Writes a slip for each member, bank account and card among the selected lines, and closes their charge lines.
/// Returns the numbers of the slips.
Outcome<QStringList> settleBatch(const Site& site, const Rows& lines, Decimal taxKind, const QString& batchNumber);

} // namespace kesta
