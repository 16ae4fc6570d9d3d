/*
 * Carries out a request for report output by printing, previewing or exporting a list of jobs.
 * xReport2 chooses the way and turns an Error into a message; print and preview paginate all jobs
 * first and then go through them in order. A sink set by replaceOutput is shared by the whole
 * program and is asked before the printer or the preview window.
 */
#include "framework/printing/report_output.h"

#include "framework/controls/stop_key.h"
#include "framework/library/site.h"
#include "framework/printing/data_export.h"
#include "framework/printing/preview_window.h"
#include "framework/printing/report_printer.h"
#include "framework/printing/site_reports.h"

namespace kesta {

namespace {

// Empty in normal running, which sends the output on to the printer or the window.
OutputSink outputSink;

Progress beginReport(const Site& site)
{
    return site.prompter().beginWork(
        site.text("報表資料整理中,請稍後!....", "Report data compilation, please wait!...."));
}

void print(const Site& site, const OutputRequest& request, const std::vector<ReportJob>& jobs)
{
    const Progress progress = beginReport(site);
    // F4 ends the run between two jobs. With one job the key is left to the caller.
    const auto stopKey = jobs.size() > 1 ? std::make_unique<StopKey>() : nullptr;
    // Every layout is known to be sound before the first sheet goes out.
    const std::vector<Report> reports = paginate(site, jobs, progress);
    bool printed = false;
    for (size_t index = 0; index < jobs.size(); ++index) {
        // The range applies to each job afresh: pages 3 to 4 of jobs with 2 and 5 pages skip the
        // first job and print two pages of the second. Only when no job has such pages is it an
        // error.
        const Pages pages = reports[index].range(request.firstPage, request.lastPage);
        if (pages.empty())
            continue;
        if (stopKey) {
            progress(index, jobs.size());
            if (stopKey->wasPressed())
                throw Cancelled();
        }
        // With several jobs the progress already counts jobs, so the printing of each gets an
        // empty one.
        printPages(jobs[index], reports[index], pages, jobs.size() > 1 ? Progress() : progress);
        printed = true;
    }
    if (!printed)
        throw noPagesInRange();
}

void preview(Site& site, QWidget* parent, OutputKind kind, const std::vector<ReportJob>& jobs)
{
    const std::vector<Report> reports = paginate(site, jobs, beginReport(site));
    bool taken = false;
    // Without a sink the loop does not run, and a single window gets all jobs together.
    for (size_t index = 0; outputSink && index < jobs.size(); ++index)
        taken = outputSink(kind, jobs[index], reports[index]);
    if (!taken)
        showPreview(site, parent, kind, jobs, reports);
}

} // namespace

bool xReport2(Site& site, QWidget* parent, const OutputRequest& request, const std::vector<ReportJob>& jobs)
{
    if (jobs.empty())
        return false;
    try {
        switch (request.kind) {
        case OutputKind::Printer:
            print(site, request, jobs);
            return true;
        case OutputKind::Preview:
        case OutputKind::Previewer:
            preview(site, parent, request.kind, jobs);
            return true;
        case OutputKind::Export:
            return exportData(site, request.exportProgram.trimmed(), jobs);
        }
    } catch (const Error& failure) {
        // Failures end here as a message and a false result, so callers need not catch an Error.
        site.prompter().report(failure);
    }
    return false;
}

void printPages(const ReportJob& job, const Report& report, Pages pages, const Progress& progress)
{
    if (outputSink) {
        // The sink gets a copy cut down to the pages to be printed. `pages` may point into
        // `report` itself, so the assignment must go to the copy and not to its own source.
        Report printed = report;
        printed.pages.assign(pages.begin(), pages.end());
        if (outputSink(OutputKind::Printer, job, printed))
            return;
    }
    ReportPrinter::current().print(report, pages, progress);
}

void replaceOutput(OutputSink sink)
{
    outputSink = std::move(sink);
}

} // namespace kesta
