#pragma once

#include "platform/db/database.h"
#include "platform/report/report_job.h"

namespace kesta {

inline constexpr char birthdayLayout[] = "rpbirth";

struct BirthdayCriteria {
    enum class Who { Men = 1, Women, All };

    /// As `bornIn` reads it.
    QString month;
    Range codes;
    Range entered;
    Who who = Who::All;
    QString kind = {};
    QString parent = {};
    bool withoutWithdrawn = false;
};

/// Whole member records, by code.
ReportJob birthdayList(const Reader& db, const BirthdayCriteria& criteria);

} // namespace kesta
