#pragma once

// Charge slips for many members at once, from the fee plans on their records.

#include "framework/library/site.h"

namespace kesta {

/// A blank or 0 asks for any.
struct FeePlanCriteria {
    Range members;
    Range items;
    QString memberKind;
    QString planType;
    /// Counted as the site counts years, and as the plans hold them.
    int year = 0;
    int month = 0;
    int day = 0;
    /// For every line; without it each falls due on the day that the criteria and its plan give.
    Date due;
};

/// The day that year, month and day name together, if all three are given; it is empty if there is no such day.
std::optional<Date> dayNamedBy(const Site& site, const FeePlanCriteria& criteria);

/// An empty work list: charge lines of the columns that a plan fills and the list shows, with the names of member and
/// fee item and the tick `chmk`.
Rows emptyPlanWorkList();
/// A line for each matching plan, in member order, none ticked.
Outcome<Rows> loadFeePlans(const Site& site, const FeePlanCriteria& criteria, const Progress& progress = {});

/// Told of each member before the slip is made. It may throw Cancelled.
using MemberProgress = std::function<void(const QString& memberCode, qint64 done, qint64 total)>;

/// The whole command, in one transaction: takes a block of numbers and stores a slip for each member with ticked lines,
/// all or none.
Verdict chargeTickedPlans(const Site& site, const Rows& workList, const MemberProgress& progress = {});

} // namespace kesta
