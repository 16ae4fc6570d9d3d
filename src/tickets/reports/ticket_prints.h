#pragma once

#include "framework/library/site.h"
#include "platform/report/report_job.h"

namespace kesta {

/// A sale as a document: its lines, with the header's fields as variables.
ReportJob salePrint(const Reader& db, const QString& sale);

} // namespace kesta
