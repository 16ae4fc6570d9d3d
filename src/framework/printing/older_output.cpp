/*
 * Routes one report to the printer, the preview, a spreadsheet, a text file or a PDF. xReport
 * picks the route from the output kind and the export type and leaves paged output to xReport2,
 * while bz_rpt2pdf writes its file directly.
 */
#include "framework/printing/older_output.h"

#include "framework/library/office.h"
#include "framework/library/site.h"
#include "framework/printing/dialog_parts.h"
#include "framework/printing/printer_setup.h"
#include "framework/printing/sheet_listing.h"
#include "framework/printing/site_reports.h"
#include "platform/core/paths.h"
#include "platform/report/exports.h"

#include <QPushButton>

namespace kesta {

namespace {

void writeText(const Site& site, const ReportJob& job)
{
    const QString path = site.folder().tempfile(".txt");
    const QString named = site.text("檔案名稱:", "Filename:") + QDir::toNativeSeparators(path);
    site.prompter().msgbox(u'C' + named);
    writeFile(path, plainTextOf(paginate(site, {&job, 1}).front().pages));
    site.prompter().msgbox(u'S' + named + site.text("  轉檔完成", "  Conversion to complete"));
}

} // namespace

bool xReport(Site& site, QWidget* parent, OutputKind kind, const ReportJob& job, OlderExport type,
             const SheetListing& listing)
{
    // Set by the route that ran, so a combination without a route, such as Previewer with Nothing,
    // returns false, as does a cancelled page range.
    bool done = false;
    attempt(site, [&] {
        if (type == OlderExport::BySetting)
            type = OlderExport(site.settings()[setting::defaultExportKind]);
        if (kind == OutputKind::Printer && site.settings()[setting::askPageRange]) {
            // The report is paginated here just to count its pages, which getpageno offers as the
            // end of the range.
            const auto range = getpageno(site, parent, int(paginate(site, {&job, 1}).front().pages.size()));
            done = range && xReport2(site, parent, {kind, range->first, range->second}, {job});
        } else if (kind == OutputKind::Printer || kind == OutputKind::Preview) {
            done = xReport2(site, parent, {kind}, {job});
        } else if (kind == OutputKind::Previewer && type == OlderExport::Spreadsheet) {
            done = !eprint(site, job.rows, listing).isEmpty();
        } else if (kind == OutputKind::Previewer && type == OlderExport::Text) {
            writeText(site, job);
            done = true;
        }
    });
    return done;
}

bool bz_rpt2pdf(Site& site, const ReportJob& job, const QString& file, const PdfOptions& options)
{
    QString path = site.folder().resolve(file);
    if (options.showSaveAs)
        path = site.prompter().chooseFileToSave("PDF", path, "PDF (*.pdf)");
    // An empty path ends the job before the overwrite question, which is put only if the options
    // ask for it. No attempt wraps this function, so an Error reaches the caller.
    if (path.isEmpty() || (options.confirmOverwrite && !mayReplace(site, path)))
        return false;
    writePdf(site, {job}, path);
    if (options.showPdf)
        handToDesktop(site, path);
    return true;
}

} // namespace kesta
