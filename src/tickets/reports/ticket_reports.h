#pragma once

// The period reports over single tickets, their collections and their sales.

#include "platform/db/database.h"
#include "platform/report/report_job.h"

namespace kesta {

/// A code range whose upper end also takes the codes that begin with it, as typed criteria do.
Condition withinTyped(const Column& column, const Range& range);
/// A typed text matches the stored ones that begin with it; an empty one matches all.
Condition beginsWithIfGiven(const TextColumn& column, const QString& typed);

struct IssueReportCriteria {
    Range types;
    QString project;
    Range dates;
    QString batch;
    bool soldNotCollected = false;
};
/// Every ticket issued in the period, in issue order, with the state it has reached.
ReportJob issueReport(const Reader& db, const IssueReportCriteria& criteria);

struct UseReportCriteria {
    Range dates;
    Range members;
    Range types;
    QString shift;
    QString staff;
    QString project;
    bool byShift = false;
};
/// The collection lines of the period, in date order, or by shift and then date for the subtotals by shift.
ReportJob useReport(const Reader& db, const UseReportCriteria& criteria);

/// Free columns of those reports.
extern const TextColumn useType, shiftOfCollection;

} // namespace kesta
