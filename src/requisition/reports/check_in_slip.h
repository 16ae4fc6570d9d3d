#pragma once

#include "platform/db/database.h"
#include "platform/report/report_job.h"

namespace kesta {

/// The check-in slip of a member of a task group: its barcode drawn as Code 128, blanks and all. The entry desk prints
/// it with the member code as the barcode and as the proxy.
ReportJob checkInSlip(const Reader& db, const QString& member, const QString& barcode, const QString& proxy);

} // namespace kesta
