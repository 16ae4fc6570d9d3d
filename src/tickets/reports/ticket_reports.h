#pragma once

// The period reports over single tickets, their collections and their sales.

#include "framework/library/settings.h"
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

enum class StatusBasis { Issued = 1, Movements };
struct StatusCriteria {
    Range types;
    Range dates;
    QString kind;
    Date reference;
    StatusBasis basis = StatusBasis::Issued;
    bool collectedAtSalePrice = false;
    bool byType = false;
    int amountDecimals = 0;
};
/// One row for each ticket type of the range: what was issued, taken out, sold, collected, expired and not used.
ReportJob statusReport(const Reader& db, const StatusCriteria& criteria);

struct UnusedCriteria {
    Range types;
    Range members;
    QString project;
    Range dates;
    Date reference;
    QString batch;
};
/// The tickets not collected, each marked expired or not used on the reference date.
ReportJob unusedReport(const Reader& db, const UnusedCriteria& criteria);

struct SalesReportCriteria {
    Range members;
    Range departments;
    Range dates;
    QString project;
    QString staff;
    QString type;
    bool summary = false;
    int priceDecimals = 0;
    int amountDecimals = 0;
};
/// The sale lines of the period in sale order, each with its amount and the tax taken out of it at its sale's
/// rate; or, summed, one row for each ticket type and unit price with the numbers sold.
ReportJob salesReport(const Reader& db, const Settings& settings, const SalesReportCriteria& criteria);

/// Free columns of those reports.
extern const TextColumn useType, shiftOfCollection;
extern const NumberColumn gamount, lineTax, lineTotal;
extern const TextColumn ticknum;
extern const NumberColumn pubqty, catchqty, saleqty, backqty, expiredqty, unuseqty, samount, bamount, unuseamo;

} // namespace kesta
