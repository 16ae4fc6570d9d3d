#pragma once

// Finished pages in a file of our own, which opens again without the data: XML, packed when it is an XFF file.

#include "platform/report/page.h"

namespace kesta {

QByteArray xmlOf(Pages pages, const QString& title);
QByteArray xffOf(Pages pages, const QString& title);
/// Reads either form. Throws an Error when the bytes are neither, or are damaged.
Report readSavedReport(const QByteArray& bytes);

} // namespace kesta
