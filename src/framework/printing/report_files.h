#pragma once

// The previewer's exports: what each is called, what it asks and what it writes.

#include "platform/report/page.h"

#include <vector>

class QWidget;

namespace kesta {

class Site;

enum class ExportFormat { Spreadsheet, Html, Pdf, Document, Xff, Text, Pictures };

/// Asks for a file name and the pages, and writes the file. Pages are counted through all the reports; each report
/// gets a file of its own. Throws an Error when that fails.
void exportReports(Site& site, QWidget* parent, ExportFormat format, std::span<const Report> reports);

/// For each report, its pages within a range that is counted through all of them. Throws an Error if there are none.
std::vector<Pages> pagesWithin(std::span<const Report> reports, std::pair<int, int> range);

} // namespace kesta
