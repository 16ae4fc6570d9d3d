#pragma once

#include "framework/printing/site_reports.h"
#include "platform/core/progress.h"
#include "platform/report/page.h"

#include <functional>
#include <vector>

class QWidget;

namespace kesta {

class Site;

enum class OutputKind { Printer = 1, Preview = 2, Previewer = 3, Export = 6 };

struct OutputRequest {
    OutputKind kind;
    /// For the printer, within each job; the whole report when either is 0.
    int firstPage = 0;
    int lastPage = 0;
    QString exportProgram = {}; ///< Without its extension: "ex_pcharge".
};

/// The report output: prints, previews or exports the jobs, and returns when that is over. It shows its own failures.
/// False when it failed, or the user gave up before there was any output.
bool xReport2(Site& site, QWidget* parent, const OutputRequest& request, const std::vector<ReportJob>& jobs);

/// Sends pages of a report to the printer, as one print job. Throws an Error when that fails.
void printPages(const ReportJob& job, const Report& report, Pages pages, const Progress& progress);

/// Sees each job before the printer or a preview window does, and returns true to take it in their place.
/// It may throw an Error, as they would.
using OutputSink = std::function<bool(OutputKind kind, const ReportJob& job, const Report& report)>;
/// For tests. An empty function removes it.
void replaceOutput(OutputSink sink);

} // namespace kesta
