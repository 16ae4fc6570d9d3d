#pragma once

// The prints of one rental or return slip, the lists of a period's rental and return lines, and the list of a
// period's courtesy gifts.

#include "framework/library/site.h"
#include "platform/report/report_job.h"

namespace kesta {

inline constexpr int slipLinesPerPage = 10;

/// The slip's lines by goods code, filled up to whole pages; no rows when it has no lines.
ReportJob rentalSlipPrint(const Site& site, const QString& number);
ReportJob returnSlipPrint(const Site& site, const QString& number);

struct RentalPeriod {
    enum class Lines { Open = 1, Returned, All };

    Range items;
    Range members;
    Range dates;
    Lines lines = Lines::Open;
};

/// Rental lines by rental date. Open lines are those with something still out; returned ones have nothing out.
ReportJob rentalsOfPeriod(const Site& site, const RentalPeriod& period);

struct ReturnPeriod {
    Range members;
    Range dates;
    Range items;
};

ReportJob returnsOfPeriod(const Site& site, const ReturnPeriod& period);

struct GiftPeriod {
    enum class DateKind { Entry = 1, Occasion };

    Range parties;
    Range dates;
    /// 1 to 3, or 4 for all.
    int type = 1;
    /// A whole nature, or blank for all.
    QString nature;
    DateKind dateKind = DateKind::Entry;
};

ReportJob giftsOfPeriod(const Site& site, const GiftPeriod& period);

} // namespace kesta
