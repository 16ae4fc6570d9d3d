#pragma once

#include "framework/library/site.h"
#include "platform/report/report_job.h"

namespace kesta {

/// The voucher's lines, filled up to whole pages of ten under a row that says the rest is blank.
ReportJob voucherPrint(const Site& site, const QString& number);

/// One receipt for each line of the voucher, or for each of that member's. None if there is no such line.
std::vector<ReportJob> voucherReceipts(const Site& site, const QString& number, const QString& member);

/// `cAmodec` as every layout of the cash book gets it.
std::pair<QString, Value> cashDecimalsVariable(const Site& site);

} // namespace kesta
