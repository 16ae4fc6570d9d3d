#pragma once

#include "platform/core/progress.h"
#include "platform/report/layout.h"
#include "platform/report/report_job.h"

namespace kesta {

/// What every report takes from the site.
struct ReportSetting {
    /// Seen by every layout; the heading prints _xtitle, _xaddress, _xtel, _xfax and _xtoday.
    Variables variables;
    DateStyle dateStyle = DateStyle::Roc;
    int quantityDecimals = 0;
    int priceDecimals = 0;
    int amountDecimals = 0;
    int cashDecimals = 0;
    QString folder;         ///< Where relative picture paths start.
    QSizeF paper{210, 297}; ///< Upright; for layouts that name no size.
    /// Otherwise a job that brings its own nTotpage has that printed as the number of pages.
    bool alwaysCountsPages = false;
    /// For designing a layout without its report: an unknown name prints as itself, or as a made-up figure.
    bool showsNames = false;
};

/// Always gives at least one page.
Report paginate(const ReportLayout& layout, const ReportJob& job, const ReportSetting& setting,
                const Progress& progress = {});

} // namespace kesta
