#pragma once

// Earlier forms of the report output, and a button for a site's own action. No delivered screen uses them.

#include "framework/printing/report_output.h"

class QPushButton;

namespace kesta {

struct SheetListing;

enum class OlderExport { BySetting = 0, Spreadsheet = 1, Nothing = 2, Text = 3 };

/// As `xReport2`, but the printer asks for its pages if the site says so, and kind 3 writes a file at once: the
/// `listing` for a spreadsheet, or the report as text.
bool xReport(Site& site, QWidget* parent, OutputKind kind, const ReportJob& job, OlderExport type,
             const SheetListing& listing);

struct PdfOptions {
    bool confirmOverwrite = false;
    bool showSaveAs = false;
    bool showPdf = false;
};

/// Prints a report to a PDF file. False when the user gives up; a failure throws an Error.
bool bz_rpt2pdf(Site& site, const ReportJob& job, const QString& file, const PdfOptions& options = {});

} // namespace kesta
