#pragma once

// A month of attendances day by day: one line for each teacher and course, or for each piece of equipment, with a
// column for each day of the month.

#include "framework/library/settings.h"
#include "platform/db/database.h"
#include "platform/report/report_job.h"

namespace kesta {

enum class MonthGridKind { TeacherCourses, Equipment };

struct MonthGridCriteria {
    MonthGridKind kind = MonthGridKind::TeacherCourses;
    Range courses;
    Range members;
    Range equipment;
    /// Four digits of year, two of month; the year is the ROC year where the site writes dates so.
    QString month;
    /// Counts tickets (taken for teachers, due for equipment) in place of lessons.
    bool byTickets = false;
};

/// The month box's first value: the working date's year and month.
QString monthOfDate(Date date, DateStyle style);

Outcome<ReportJob> monthGrid(const Reader& db, DateStyle style, const MonthGridCriteria& criteria);

} // namespace kesta
