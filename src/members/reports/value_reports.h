#pragma once

// The reports of member values: the values recorded, how many members were measured, and each member's year.

#include "platform/db/database.h"
#include "platform/report/report_job.h"

namespace kesta {

struct ValueListCriteria {
    enum class Order { ByMember, ByDate };

    Range codes;
    QString kind = {};
    Range dates;
    Order order = Order::ByMember;
    /// One row for each record with the items across, instead of one for each value.
    bool across = false;
};
/// rpmrvlist1 or rpmrvlist2; no rows when nothing was recorded.
ReportJob valueList(const Reader& db, const ValueListCriteria& criteria, int amountDecimals);

struct MeasuringCriteria {
    /// yyyymm.
    QString month;
    /// The members not measured in that many months up to the month, 1 to 6.
    int months = 1;
    Range codes;
    QString kind = {};
};
/// rptmrvalue: the records of the month and the five before it against the members there were, and the members not
/// measured lately. Refused without a month.
Outcome<ReportJob> measuringTotals(const Reader& db, const MeasuringCriteria& criteria);

struct YearOfValuesCriteria {
    /// yyyymm, the first of twelve.
    QString month;
    Range codes;
    QString kind = {};
};
/// rptymrvalue: each member's values month by month, from the latest record of each month. Refused without a month.
Outcome<ReportJob> yearOfValues(const Reader& db, const YearOfValuesCriteria& criteria);

/// The first day of a month written yyyymm; empty if it is none.
Date firstOfMonthText(const QString& month);

} // namespace kesta
