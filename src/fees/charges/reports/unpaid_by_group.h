#pragma once

#include "framework/library/site.h"
#include "platform/report/report_job.h"

namespace kesta {

inline constexpr const char* unpaidByGroupLayout = "rpunpaidg";

struct UnpaidByGroupCriteria {
    enum class Status { Closed = 1, NotClosed, All };
    enum class Grouping {
        ListedMembers = 1, ///< the lines of the members that the group lists now
        LineCode,          ///< the lines that carry the group's code
    };

    Range dueDates;
    /// Blank for all.
    QString memberKind;
    Status status = Status::Closed;
    QString group;
    Grouping grouping = Grouping::ListedMembers;
    /// Adds a column for what fell due before the range.
    bool withEarlier = false;
};

/// One row for each member, with the balance of each fee item in a column of its own.
Outcome<ReportJob> unpaidByGroup(const Site& site, const UnpaidByGroupCriteria& criteria);

} // namespace kesta
