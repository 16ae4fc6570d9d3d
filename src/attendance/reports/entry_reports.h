#pragma once

// The entry reports: visits over a period, by group, by member, per member, per corporate group and day, per hour of
// the day, and the roster of members with their last visit.

#include "platform/db/database.h"
#include "platform/report/report_job.h"

namespace kesta {

// Columns that the reports work out.
extern const TextColumn stateName;       ///< 正常 or 超時
extern const NumberColumn visitFee;      ///< the price of the visit's group
extern const NumberColumn periodBalance; ///< of the member's charge lines dated in the period
extern const IntegerColumn visitCount;
extern const TextColumn hourName; ///< "08:00-08:59"
extern const DateColumn lastVisit;
extern const TextColumn visitStatus; ///< getstatus
extern const TextColumn corporateName;

struct EntryCriteria {
    Range dates;
    Range members;
    /// Blank for every group.
    QString group = {};
};

/// pdaymin: each visit, by task group, with its hours, 正常 or 超時, and the group's price for each visit.
ReportJob periodVisits(const Reader& db, const EntryCriteria& criteria);

/// pdaymin2: the same by member, with the balance of the member's charge lines dated in the period.
ReportJob memberVisits(const Reader& db, const EntryCriteria& criteria);

/// ptmin: visits and hours of each member.
ReportJob visitTotals(const Reader& db, const EntryCriteria& criteria);

/// ptdaymin: visits of each corporate group (`ctm.ctmno2`) on each day.
ReportJob corporateVisits(const Reader& db, const EntryCriteria& criteria);

/// pmsf: entries in each hour of the day.
ReportJob entryHours(const Reader& db, const EntryCriteria& criteria);

/// pmebinlist: each member who came in the period, with the number of visits, the last visit and its status
/// (`getstatus` on `today`), by member code or by corporate group.
ReportJob visitRoster(const Reader& db, const EntryCriteria& criteria, bool byCorporateGroup, Date today);

} // namespace kesta
