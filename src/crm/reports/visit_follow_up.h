#pragma once

#include "framework/library/site.h"
#include "platform/report/report_job.h"

namespace kesta {

enum class FollowUpOrder { Area = 1, Grade, NextContact, Trade, CompetingProduct, ExpectedDeal };

/// What the follow-up report selects. Blank texts select nothing out; `sex` 4 and `birthMonth` 0 are "all".
struct FollowUpCriteria {
    Range codes, created, lastContact, nextContact, expectedDeal, birthdates;
    int outcome = 1;
    QString competingProduct, grade, trade, area, staff, memberName, companyName;
    int sex = 4;
    int birthMonth = 0;
    std::array<QString, 4> remarks;
    FollowUpOrder order = FollowUpOrder::Area;
};

/// The caption of the member's remark field n (1 to 4), as the site names it.
QString followUpRemarkCaption(const Settings& settings, int n);

/// One row for each visit file that the criteria select, with its member, its first competing product, contact
/// and visit, in the chosen order and then by member code.
ReportJob visitFollowUp(const Reader& db, const FollowUpCriteria& criteria);

} // namespace kesta
