#pragma once

// What the monthly runs and the work orders print.

#include "fees/monthly/rules/monthly_runs.h"
#include "platform/report/report_job.h"

namespace kesta {

/// The sheets of a charge run or reprint, on the layout rpchargeall2.
Outcome<ReportJob> chargeSheetJob(const Site& site, const MonthlyCriteria& criteria, const SheetChoice& choice,
                                  bool byAddress);
/// The work sheets of a work run or reprint, on the layout rpworkall.
Outcome<ReportJob> workSheetJob(const Site& site, const MonthlyCriteria& criteria, const SheetChoice& choice,
                                bool oneForAddress);
/// One work order, on the layout rpwork; refused when it is not stored.
Outcome<ReportJob> workOrderJob(const Reader& db, const QString& number);

struct RefundCriteria {
    Range dates;
    Range members;
    Range items;
};
/// The refund lines of the ranges, by date and, within a day, the latest slip first, on the layout rpdaychargeb.
Outcome<ReportJob> refundLinesJob(const Reader& db, const RefundCriteria& criteria);

} // namespace kesta
