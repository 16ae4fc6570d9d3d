#pragma once

// The period lists of requisition and picking lines, and the prints of one requisition or picking slip.

#include "platform/db/database.h"
#include "platform/report/report_job.h"

namespace kesta {

/// What the four period lists ask alike. Both ends of each range are included.
struct LineCriteria {
    Range goods;
    Range members;
    /// Of the report's own date: the line's, or the planned picking date.
    Range dates;
    QString memberKind = {};
};

/// Which requisition lines a list keeps.
enum class PickedState { Picked = 1, Open, Any };
enum class PickingOrder { BySlip = 1, ByMember };

/// Requisition lines by their date, with each line's last picking date in `pshipdate`.
ReportJob requisitionsOfPeriod(const Reader& db, const LineCriteria& criteria, PickedState state);
/// Requisition lines by their planned picking date.
ReportJob plannedPickings(const Reader& db, const LineCriteria& criteria, PickedState state);
/// Picking lines by their date; `nPeocnt` counts the members who picked.
ReportJob pickingsOfPeriod(const Reader& db, const LineCriteria& criteria, PickingOrder order);
/// What each member picked of each item, in one row each; `saleprice` holds the amount. A group keeps only its
/// members.
ReportJob memberTotals(const Reader& db, const LineCriteria& criteria, const QString& group, int amountDecimals);

/// One requisition's lines by goods code, its header in variables.
ReportJob requisitionSlip(const Reader& db, const QString& number);
ReportJob pickingSlip(const Reader& db, const QString& number);

} // namespace kesta
