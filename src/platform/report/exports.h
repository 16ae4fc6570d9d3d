#pragma once

// Pages as the contents of files for other programs. See also pdfOf, jpgOf and xffOf.

#include "platform/report/page.h"

namespace kesta {

/// One file that looks like the printed pages, pictures included.
QByteArray htmlOf(Pages pages, const QString& title);
/// UTF-8, lined up for a font of fixed pitch, with a form feed between pages.
QByteArray plainTextOf(Pages pages);
/// A workbook (xlsx) of one sheet: the headings once, figures as numbers and everything else as text.
void saveSpreadsheet(Pages pages, const QString& title, const QString& path);
/// A word-processor document (RTF) with the same pages and lines.
void saveDocument(Pages pages, const QString& path);

} // namespace kesta
