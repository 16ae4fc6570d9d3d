#pragma once

// The monthly runs: the settings that fall due on one day become charge slips or work orders, and their sheets print.

#include "framework/library/site.h"

namespace kesta {

struct MonthlyCriteria {
    Range members;
    /// Fee items for the charge run, work items for the work run.
    Range items;
    QString memberKind = {}; ///< blank for all
    /// Only members whose trading is not suspended.
    bool skipStopped = true;
    int month = 0;
    int day = 0;
    /// Written into what a run makes. In a reprint, the beginning of the batches to print.
    QString batch = {};
};

/// The members that take part.
Condition takesPart(const MonthlyCriteria& criteria);

/// Told of each member before its slip or orders are made. It may throw Cancelled.
using RunProgress = std::function<void(const QString& memberCode, qint64 done, qint64 total)>;

/// One charge slip for each member with settings due, a line for each setting, all in one transaction. Returns the
/// numbers, in member order.
Outcome<QStringList> chargeMonthly(const Site& site, const MonthlyCriteria& criteria, const RunProgress& progress = {});
/// One work order for each setting due, in member order, all in one transaction. Returns the numbers.
Outcome<QStringList> orderMonthlyWork(const Site& site, const MonthlyCriteria& criteria,
                                      const RunProgress& progress = {});

/// What the sheets of a run, or of a reprint, show.
struct SheetChoice {
    /// The numbers of the kind's last run; when there are any, only those print.
    QStringList run;
    /// Only what was made in the criteria's batch, or in one whose number begins with it.
    bool byBatch = false;
};

// The columns of a charge sheet, one row for each member, besides tradeno, ctmno, ctmname and addressc.
namespace sheet {
constexpr int itemsShown = 10;
const TextColumn& itemName(int n);  ///< itemname1 .. itemname10
const NumberColumn& amount(int n);  ///< amount1 .. amount10
extern const NumberColumn total;    ///< tamount: of all the member's lines
extern const NumberColumn count;    ///< of all the member's lines, which may be more than ten
extern const TextColumn period;     ///< rem
extern const TextColumn paymentWay; ///< udffld: the member's custom field captioned 收費方式
} // namespace sheet

/// A sheet for each member with charge lines due on the day, in member order, or by address.
Outcome<Rows> chargeSheets(const Site& site, const MonthlyCriteria& criteria, const SheetChoice& choice,
                           bool byAddress);
/// A row for each work order due on the day, in member order; or, `oneForAddress`, only the first of each address
/// and work item, by address.
Outcome<Rows> workSheets(const Site& site, const MonthlyCriteria& criteria, const SheetChoice& choice,
                         bool oneForAddress);

} // namespace kesta
