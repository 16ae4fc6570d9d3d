/*
 * Writes pages as one HTML document that needs no other files. Each page is a section of its size
 * in millimetres, with shapes and pictures in an SVG layer and the texts laid over it as
 * absolutely placed spans. Both layers use the page's own coordinates, so they stay in register.
 * The style sheet written by htmlOf() is what makes those positions work, so it has to change
 * together with the functions that write the spans and the SVG.
 */
#include "platform/report/exports.h"

#include "platform/report/painting.h"
#include "platform/report/text_metrics.h"

#include <QTextStream>

namespace kesta {

namespace {

// The name is plain #rrggbb, so partial transparency is not carried over.
QString paintOf(QRgb ink)
{
    return qAlpha(ink) ? QColor(ink).name() : "none";
}

void writeShapes(QTextStream& html, const Page& page)
{
    // The view box is the page in millimetres and the style stretches the SVG over the section, so
    // coordinates are written without units.
    html << "<svg viewBox=\"0 0 " << page.size.width() << ' ' << page.size.height() << "\">\n";
    for (const PageShape& shape : page.shapes) {
        html << (shape.closed ? "<polygon" : "<polyline") << " points=\"";
        for (const QPointF point : shape.points)
            html << point.x() << ',' << point.y() << ' ';
        html << "\" fill=\"" << paintOf(shape.fill) << "\" stroke=\"" << paintOf(shape.stroke) << "\" stroke-width=\""
             << shape.strokeWidth << (shape.dashed ? "\" stroke-dasharray=\"1.5 1" : "") << "\"/>\n";
    }
    for (const auto& [box, image] : page.pictures) {
        // The image data goes into the file itself as base64.
        html << "<image x=\"" << box.x() << "\" y=\"" << box.y() << "\" width=\"" << box.width() << "\" height=\""
             << box.height() << "\" href=\"data:image/png;base64," << encodedImage(image, "PNG").toBase64() << "\"/>\n";
    }
    html << "</svg>\n";
}

// One span for each line, as the line breaks are already settled and the browser must not choose
// its own.
void writeText(QTextStream& html, const PageText& text)
{
    int index = 0;
    for (const QString& line : linesOf(text)) {
        const QRectF box = lineBox(text, line, index++);
        const double natural = textWidth(line, text.font);
        html << (text.font.face == Typeface::Kai ? "<span class=\"kai\"" : "<span") << " style=\"left:" << box.x()
             << "mm;top:" << box.y() << "mm;font-size:" << text.font.size << "pt"
             << (text.font.bold ? ";font-weight:bold" : "");
        // Text wider than its box is squeezed from its left edge: 50 mm in a box of 40 is scaled
        // to 0.80.
        if (natural > box.width())
            html << ";transform:scaleX(" << box.width() / natural << ')';
        html << "\">" << line.toHtmlEscaped() << "</span> ";
    }
}

// Family names are quoted because they may hold spaces; the generic family at the end is a keyword
// and must not be.
QString fontList(Typeface face)
{
    return u'\'' + familiesOf(face).join("','") + "',monospace";
}

} // namespace

QByteArray htmlOf(Pages pages, const QString& title)
{
    QByteArray bytes;
    QTextStream html(&bytes);
    // Keeps exponents out of the coordinates and rounds them to hundredths.
    html.setRealNumberNotation(QTextStream::FixedNotation);
    html.setRealNumberPrecision(2);
    html << "<!DOCTYPE html>\n<html lang=\"zh-Hant\"><head><meta charset=\"utf-8\"><title>" << title.toHtmlEscaped()
         << "</title>\n<style>\nbody{margin:0;background:#dfe4eb;font-family:" << fontList(Typeface::Ming) << "}\n"
         << "section{position:relative;margin:5mm auto;background:#fff;overflow:hidden;break-after:page}\n"
         << "svg{position:absolute;width:100%;height:100%}\n"
         << "span{position:absolute;white-space:pre;line-height:1.35;transform-origin:left}\n"
         << ".kai{font-family:" << fontList(Typeface::Kai) << "}\n"
         << "@page{margin:0}@media print{section{margin:0}}\n</style></head><body>\n";
    for (const Page& page : pages) {
        html << "<section style=\"width:" << page.size.width() << "mm;height:" << page.size.height() << "mm\">\n";
        writeShapes(html, page);
        // The div groups the texts of one line in the markup; being unpositioned itself, it leaves
        // the spans placed against the section.
        for (const auto& line : page.textLines()) {
            html << "<div>";
            for (const PageText* text : line)
                writeText(html, *text);
            html << "</div>\n";
        }
        html << "</section>\n";
    }
    // The stream holds text back, so without the flush `bytes` could be returned without its end.
    html << "</body></html>\n" << Qt::flush;
    return bytes;
}

} // namespace kesta
