#pragma once

#include "framework/library/site.h"
#include "platform/report/report_job.h"

namespace kesta {

/// One development record, every line of its five pages with the month's totals of its category over all records
/// of the month, and the member figures of its date. Nothing when there is no such record.
std::optional<ReportJob> developmentPrint(const Site& site, const QString& number);

} // namespace kesta
