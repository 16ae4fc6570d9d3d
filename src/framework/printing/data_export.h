#pragma once

#include "platform/report/report_job.h"

#include <vector>

namespace kesta {

class Site;

/// Runs the site's export program over each job. Without one it offers the raw rows, then to start a program from the
/// template. True when something was exported.
bool exportData(Site& site, const QString& program, const std::vector<ReportJob>& jobs);

} // namespace kesta
