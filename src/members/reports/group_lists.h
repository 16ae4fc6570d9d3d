#pragma once

#include "platform/db/database.h"
#include "platform/report/report_job.h"

namespace kesta {

inline constexpr char groupRosterLayout[] = "rpctmgroup";
inline constexpr char groupPeriodLayout[] = "rpdaygroup";

/// One group's stored member list, in its order.
ReportJob groupRoster(const Reader& db, const QString& group);

struct GroupPeriodCriteria {
    Range members;
    Range groups;
    Range dates;
    QString kind = {};
};

/// The member lines of a period's groups, by date, group and member.
ReportJob groupsOfPeriod(const Reader& db, const GroupPeriodCriteria& criteria);

} // namespace kesta
