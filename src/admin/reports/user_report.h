#pragma once

#include "platform/db/database.h"
#include "platform/report/report_job.h"

namespace kesta {

/// `rpumark`: one user with the rights to each function. Nothing of the password reaches the layout.
ReportJob userReport(const Reader& db, const QString& id);

} // namespace kesta
