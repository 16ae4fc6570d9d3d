#pragma once

// The member edition's lists of members: the roster, and the lists by validity, by change of status and by payment.

#include "framework/library/member_selection.h"
#include "platform/report/report_job.h"

namespace kesta {

/// The status as the roster prints it; blank where the roster has none.
inline const TextColumn memberStatusText{"istatus", 10};

/// The roster's columns of the member, which the tick list shows too.
Columns rosterColumns();

/// The roster of the members ticked, by code, in that layout; `withStatus` gives each its status in `istatus`.
ReportJob memberRoster(Rows ticked, const QString& layout, bool withStatus);

struct ValidityCriteria {
    Range codes;
    QString kind = {};
    Range validUntil;
    bool withAddress = false;
    bool byDate = false;
};
/// rpctmend2: the members whose validity ends in the range, suspended ones left out.
ReportJob validityList(const Reader& db, const ValidityCriteria& criteria);

struct ChangeCriteria {
    enum class Kind { Suspended = 1, Withdrawn, Both };

    Range codes;
    Range changed;
    Kind kind = Kind::Suspended;
};
/// rpdayctms: the members suspended or withdrawn in the range, all suspended ones first.
ReportJob statusChangeList(const Reader& db, const ChangeCriteria& criteria);

struct PaymentWayCriteria {
    Range codes;
    QString paymentPart = {};
    QString kind = {};
};
/// rpmebpway: the members by the way they pay, each with the amount of their payment plan.
ReportJob paymentWayList(const Reader& db, const PaymentWayCriteria& criteria);

/// The earliest date on which a membership ends, the usual start of a range of changes; empty without memberships.
Date earliestMembershipEnd(const Reader& db);

} // namespace kesta
