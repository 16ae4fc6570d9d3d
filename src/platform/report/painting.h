#pragma once

#include "platform/core/progress.h"
#include "platform/report/page.h"

class QPagedPaintDevice;
class QPainter;

namespace kesta {

/// The families that print a typeface, best first.
QStringList familiesOf(Typeface face);

/// Paints from the painter's origin, `scale` device units to the millimetre.
void paintPage(QPainter& painter, const Page& page, double scale);
/// The page, or that part of it, on white.
QImage pageImage(const Page& page, int dotsPerInch, const QRectF& part = {});
/// The picture in the file, its format told by its contents and turned as it says; a null one where there is none to
/// read. Only a plain file is read: a pipe or a device, which a read may wait on for ever, is no picture.
QImage readPicture(const QString& path);
/// The contents of a picture file of that format, such as "PNG".
QByteArray encodedImage(const QImage& image, const char* format, int quality = -1);
QByteArray jpgOf(const Page& page);

/// Sends the pages to a printer or a PDF writer, each on paper of its own size. Throws an Error when the device fails.
void paintPages(QPagedPaintDevice& device, Pages pages, const Progress& progress = {});
/// With the fonts embedded, so that the text can be searched.
QByteArray pdfOf(Pages pages, const QString& title, const Progress& progress = {});

} // namespace kesta
