#pragma once

// pdateclass: what the front desk took in on one day, for a range of shifts: the day's payments with their shift, and
// where the stock program shares the goods database, its front-desk sales, advance receipts and returns.

#include "framework/library/site.h"
#include "platform/report/report_job.h"

namespace kesta {

struct HandoverCriteria {
    Date day;
    Range shifts;
    bool byShiftAndSource = false; ///< "依班別+類別排序"
    bool totals = false;           ///< "依類別+票卷代號/商品加總"
};

/// The report's rows, in printing order.
Rows handoverRows(const Site& site, const HandoverCriteria& criteria);

/// rpdateclass (by shift), rpdateclass2 (by shift and source) or rpdateclass3 (totals by source and code).
QString handoverLayout(const HandoverCriteria& criteria);

ReportJob handoverReport(const Site& site, const HandoverCriteria& criteria);

} // namespace kesta
