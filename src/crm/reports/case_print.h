#pragma once

#include "platform/db/database.h"
#include "platform/report/report_job.h"

namespace kesta {

/// The case with its handling lines, in line order; its fields are the layout's variables, so that a case without
/// lines prints its header all the same. Nothing when there is no such case.
std::optional<ReportJob> casePrint(const Reader& db, const QString& caseNumber, Date today);

} // namespace kesta
