#pragma once

// Every sum here is over the voucher lines; the totals on the headers play no part.

#include "framework/library/site.h"
#include "platform/report/report_job.h"

namespace kesta {

/// Each report reads those that its screen asks for.
struct CashCriteria {
    Range period;
    Range items = {};
    QString member = {};
    QString goods = {};
};

/// The balance, or the net, up to and including its row.
inline const NumberColumn presum{"presum", 14, 2};

ReportJob cashLines(const Site& site, const CashCriteria& criteria);
ReportJob cashItemTotals(const Site& site, const CashCriteria& criteria);
/// Every line under the balance brought forward, with the running balance.
ReportJob cashJournal(const Site& site, const CashCriteria& criteria);
/// The same with one row a day.
ReportJob dailyCashJournal(const Site& site, const CashCriteria& criteria);
ReportJob incomeStatement(const Site& site, const CashCriteria& criteria);

enum class CashSide { Income, Expense };

/// One row an item, one column a month. `year` counts as the site's dates do; the criteria's period is not read.
ReportJob monthlyAnalysis(const Site& site, CashSide side, int year, CashCriteria criteria);

} // namespace kesta
