#pragma once

#include "framework/printing/report_output.h"

namespace kesta {

/// Shows the pages of all the reports, one for each job, until the user closes the window. The previewer, unlike the
/// plain preview, also exports them and opens saved reports.
void showPreview(Site& site, QWidget* parent, OutputKind kind, std::span<const ReportJob> jobs,
                 std::span<const Report> reports);

} // namespace kesta
