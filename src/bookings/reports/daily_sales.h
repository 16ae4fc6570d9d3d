#pragma once

// The period's takings day by day: each payment line under its fee item's column with the ways it was paid, and the
// charge lines still open.

#include "platform/db/database.h"
#include "platform/report/report_job.h"

namespace kesta {

struct DailySalesCriteria {
    Range items;
    Range members;
    Range dates;
    bool totalled = false; ///< one row for each day, member name and way of payment
};

/// Refused when the period has no payment line.
Outcome<ReportJob> dailySales(const Reader& db, const DailySalesCriteria& criteria);

/// How a payment slip was paid: "刷卡" or "現金", then "期票", "折讓", "退貨", joined by commas.
QString waysOfPayment(const Row& slip);

} // namespace kesta
