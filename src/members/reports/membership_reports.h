#pragma once

// Labels, the family tree and the memberships that begin or end in a period.

#include "framework/library/custom_fields.h"
#include "platform/report/report_job.h"

namespace kesta {

class Site;

struct LabelCriteria {
    Range codes;
    QString area = {};
    /// The name of an area, which members have as their district.
    QString district = {};
    CustomConditions conditions = {};
};
/// lplabelc: a label for each member, with the company's values for the sender.
Outcome<ReportJob> memberLabels(const Site& site, const LabelCriteria& criteria);

struct FamilyTreeCriteria {
    Range codes;
    /// Of `ctm.datingno`.
    Range generations;
};
/// rpmebdi: each member at the top of a family with those below, each under the one above and indented by how far
/// down it stands. A loop of members above one another is listed once, from its lowest code.
ReportJob familyTree(const Reader& db, const FamilyTreeCriteria& criteria);

struct MembershipCriteria {
    Range dates;
    QString type = {};
};
/// rpctmend: the memberships that end in the period, by end date.
ReportJob membershipsEnding(const Reader& db, const MembershipCriteria& criteria);
/// rpctmitem: the memberships that began in the period, counted by type.
ReportJob membershipsBegun(const Reader& db, const MembershipCriteria& criteria);

/// The highest generation number in use.
Decimal highestGeneration(const Reader& db);

} // namespace kesta
