/*
 * Keeps the one printer of the program and prints reports on it. The device is made when first
 * needed and then kept, so that settings made on it last from one report to the next. print
 * changes it for a single job and puts the former settings back.
 */
#include "framework/printing/report_printer.h"

#include "platform/core/error.h"
#include "platform/report/paginate.h"
#include "platform/report/painting.h"

#include <QPrinter>

namespace kesta {

ReportPrinter& ReportPrinter::current()
{
    static ReportPrinter printer;
    return printer;
}

ReportPrinter::ReportPrinter()
{
    // Sets the paper before anyone can ask for it. The lambda below calls current() only when the
    // application ends; a call during construction would enter the unfinished static again.
    reset();
    // A QPrinter must not outlive the application.
    qAddPostRoutine([] { current().reset(); });
}

// Defined here because deleting the device needs the full QPrinter type, which the header only
// declares.
ReportPrinter::~ReportPrinter() = default;

QPrinter& ReportPrinter::device()
{
    if (!device_) {
        device_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        // The paper is read only at this point, so a later setPaper does not alter a device that
        // exists already.
        device_->setPageSize(QPageSize(paper_, QPageSize::Millimeter));
    }
    return *device_;
}

void ReportPrinter::reset()
{
    // The next call of device() makes a new one with the paper set here.
    device_.reset();
    paper_ = ReportSetting().paper;
}

void ReportPrinter::print(const Report& report, Pages pages, const Progress& progress)
{
    QPrinter& printer = device();
    // Qt falls back to PDF output when the system has no printer. Without a file name there would
    // be nowhere for that output to go.
    if (printer.outputFormat() == QPrinter::PdfFormat && printer.outputFileName().isEmpty())
        throw Error("沒有可用的印表機，請先安裝印表機，或以報表轉檔存成 PDF");

    // What a layout asks for holds for its own job only.
    const auto restore = qScopeGuard(
        [&printer, layout = printer.pageLayout(), copies = printer.copyCount(), tray = printer.paperSource()] {
            printer.setFullPage(false);
            printer.setPageLayout(layout);
            printer.setCopyCount(copies);
            printer.setPaperSource(tray);
        });
    // Puts the origin at the corner of the sheet instead of the printable area.
    printer.setFullPage(true);
    printer.setDocName(report.title.isEmpty() ? QCoreApplication::applicationName() : report.title);
    // Without a number of copies or a tray in the report, the printer's present settings stand.
    if (report.copies > 0)
        printer.setCopyCount(report.copies);
    if (report.tray)
        printer.setPaperSource(QPrinter::PaperSource(*report.tray));

    paintPages(printer, pages, Progress([&](qint64 done, qint64 total) {
                   try {
                       progress(done, total);
                   } catch (const Cancelled&) {
                       // The started job is dropped before the exception goes on, so that a
                       // cancelled report is not finished as a shorter one.
                       printer.abort();
                       throw;
                   }
               }));
    // QPrinter tells of a failure by its state and not by an exception, so it is looked up after
    // painting.
    if (printer.printerState() == QPrinter::Error)
        throw Error(QString("印表機 %1 發生錯誤，列印沒有完成").arg(printer.printerName()));
}

} // namespace kesta
