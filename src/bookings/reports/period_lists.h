#pragma once

// The period lists of bookings, of attendance fee lines and of attendances that still owe tickets.

#include "platform/db/database.h"
#include "platform/report/report_job.h"

namespace kesta {

/// Codes are compared whole; a blank filter means all.
struct PeriodListCriteria {
    Range members;
    Range dates;
    QString course;
    QString teacher;
    QString equipment;
};

/// By booking date.
ReportJob bookingList(const Reader& db, const PeriodListCriteria& criteria);
/// One row for each fee line, by the booking date on the line.
ReportJob attendanceLineList(const Reader& db, const PeriodListCriteria& criteria);
/// By entry date: the attendances that took fewer tickets than were due, with `tickqty` the tickets owed.
ReportJob owedTicketList(const Reader& db, const PeriodListCriteria& criteria);

} // namespace kesta
