#pragma once

// Statistics over the attendances of a period: the teachers' lessons and bonuses, and the tickets due by teacher and
// by equipment.

#include "platform/db/database.h"
#include "platform/report/report_job.h"

namespace kesta {

struct AttendanceStatisticsCriteria {
    Range courses;
    Range dates;
    Range members;
    Range equipment;
    Decimal ticketPrice;
};

/// One row for each teacher code, blank included: the lessons on course and on equipment rows with their bonuses.
ReportJob courseBonuses(const Reader& db, const AttendanceStatisticsCriteria& criteria);
/// Teacher rows, then equipment rows, each with the tickets due and their value at the ticket price.
ReportJob ticketUsage(const Reader& db, const AttendanceStatisticsCriteria& criteria);

} // namespace kesta
