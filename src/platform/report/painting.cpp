/*
 * Draws finished pages with QPainter, for images, printers and PDF alike. paintPage() does the
 * drawing for all of them; its callers prepare the device and pass the scale that turns
 * millimetres into device units. Shapes and pictures are painted in millimetres, texts in a finer
 * unit of their own. Failures to make an image or to print are thrown as an Error, whereas a
 * picture that cannot be read comes back null.
 */
#include "platform/report/painting.h"

#include "platform/core/error.h"
#include "platform/core/paths.h"
#include "platform/report/text_metrics.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPaintEngine>
#include <QPainter>
#include <QPdfWriter>

namespace kesta {

namespace {

/// Painting is in twentieths of a point: Qt sizes fonts in whole units.
constexpr double unitsPerPoint = 20;
constexpr double unitsPerMillimetre = unitsPerPoint / millimetresPerPoint;

QFont screenFont(const PrintFont& font)
{
    QFont chosen(familiesOf(font.face));
    // Ten points become 200 units. Qt refuses a pixel size below 1.
    chosen.setPixelSize(std::max(qRound(font.size * unitsPerPoint), 1));
    chosen.setBold(font.bold);
    // Without kerning and hinting, the advance of a glyph depends neither on its neighbour nor on
    // the pixels of the device.
    chosen.setKerning(false);
    chosen.setHintingPreference(QFont::PreferNoHinting);
    chosen.setStyleStrategy(QFont::StyleStrategy(QFont::PreferOutline | QFont::PreferNoShaping));
    return chosen;
}

void paintShape(QPainter& painter, const PageShape& shape)
{
    QPen pen(Qt::NoPen);
    // Alpha only switches drawing on or off: a QColor made from a QRgb is opaque.
    if (qAlpha(shape.stroke)) {
        pen = QPen(QColor(shape.stroke), shape.strokeWidth, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin);
        // Qt counts dashes in pen widths, so dividing gives 1.5 mm dashes and 1 mm gaps at any
        // width: a 0.2 mm pen gets 7.5 and 5. A zero width has to stay out of the division.
        if (shape.dashed && shape.strokeWidth > 0)
            pen.setDashPattern({1.5 / shape.strokeWidth, 1 / shape.strokeWidth});
    }
    painter.setPen(pen);
    painter.setBrush(qAlpha(shape.fill) ? QBrush(QColor(shape.fill)) : QBrush());
    if (shape.closed)
        painter.drawPolygon(shape.points);
    else
        painter.drawPolyline(shape.points);
}

// On a raster device bold text is drawn twice, the second time a little to the right: 0.03 * 10 *
// 20 = 6 units at ten points.
void drawRun(QPainter& painter, QPointF start, const QString& line, const PrintFont& font)
{
    constexpr double boldSpread = 0.03; // ems
    painter.drawText(start, line);
    // The fonts have no bold cut. Qt makes one up for paper, but not for the screen at the size that we ask for.
    if (font.bold && painter.paintEngine()->type() == QPaintEngine::Raster)
        painter.drawText(start + QPointF(boldSpread * font.size * unitsPerPoint, 0), line);
}

void paintLine(QPainter& painter, const PageText& text, const QString& line, int index)
{
    // The baseline's place below the middle of the line, in ems.
    constexpr double baselineDrop = 0.36;
    const QRectF box = lineBox(text, line, index);
    const double baseline = box.center().y() + baselineDrop * text.font.size * millimetresPerPoint;
    const QPointF start = QPointF(box.left(), baseline) * unitsPerMillimetre;
    const double natural = textWidth(line, text.font);
    // The tolerance keeps rounding in the widths from squeezing a line that fits.
    if (natural <= box.width() * 1.001) {
        drawRun(painter, start, line, text.font);
    } else if (box.width() > 0) {
        // Moving the origin to the start of the line first makes the scaling narrow it from there
        // and leaves its height alone: a line of 50 in a box of 40 is drawn at 0.8 of its width.
        // The old transform must be back before the next line. A box without width gets no text.
        const QTransform before = painter.transform();
        painter.translate(start);
        painter.scale(box.width() / natural, 1);
        drawRun(painter, {}, line, text.font);
        painter.setTransform(before);
    }
}

QPageLayout layoutOf(QSizeF paper)
{
    // Printers know the usual papers upright; a form of its own size is fed as it is.
    const QPageSize upright(paper.transposed(), QPageSize::Millimeter);
    // Paper of 297 by 210 is found upright as A4 and set to landscape. A wide size that Qt does
    // not know keeps its width and height and stays portrait.
    if (paper.width() > paper.height() && upright.id() != QPageSize::Custom)
        return {upright, QPageLayout::Landscape, {}};
    return {QPageSize(paper, QPageSize::Millimeter), QPageLayout::Portrait, {}};
}

void usePaper(QPagedPaintDevice& device, QSizeF paper)
{
    const QPageLayout layout = layoutOf(paper);
    device.setPageSize(layout.pageSize());
    device.setPageOrientation(layout.orientation());
    // Positions on a page count from the corner of the paper, so a margin of the device would
    // shift everything.
    device.setPageMargins({});
}

} // namespace

QStringList familiesOf(Typeface face)
{
    if (face == Typeface::Kai)
        return {"AR PL UKai TW", "標楷體", "DFKai-SB"};
    return {"AR PL UMing TW", "細明體", "MingLiU"};
}

void paintPage(QPainter& painter, const Page& page, double scale)
{
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    painter.scale(scale, scale);
    // Shapes come first, then pictures, then texts, so that later kinds lie on top of earlier
    // ones.
    for (const PageShape& shape : page.shapes)
        paintShape(painter, shape);
    for (const PagePicture& picture : page.pictures)
        painter.drawImage(picture.box, picture.image);

    // Undoes the millimetre scale: from here on positions and font sizes are both in text units.
    painter.scale(1 / unitsPerMillimetre, 1 / unitsPerMillimetre);
    painter.setPen(Qt::black);
    // Empty at first, which differs from any font, so the first text sets the painter's font.
    // After that it is set when the font changes.
    std::optional<PrintFont> font;
    for (const PageText& text : page.texts) {
        if (font != text.font) {
            font = text.font;
            painter.setFont(screenFont(text.font));
        }
        int index = 0;
        for (const QString& line : linesOf(text))
            paintLine(painter, text, line, index++);
    }
    painter.restore();
}

QImage pageImage(const Page& page, int dotsPerInch, const QRectF& part)
{
    // At 200 dots to the inch a page of 210 by 297 becomes 1654 by 2339 pixels. An empty part
    // stands for the whole page, and an image has at least one pixel, as Qt treats an empty one as
    // null.
    const double scale = dotsPerInch / millimetresPerInch;
    QImage image(((part.isEmpty() ? page.size : part.size()) * scale).toSize().expandedTo({1, 1}),
                 QImage::Format_RGB32);
    if (image.isNull())
        throw Error("頁面太大，無法轉成圖片");
    image.fill(Qt::white);
    QPainter painter(&image);
    // Done before paintPage() scales, so the offset is in pixels. It brings the part's corner to
    // the corner of the image.
    painter.translate(-part.topLeft() * scale);
    paintPage(painter, page, scale);
    painter.end();
    // Qt stores the resolution per metre, and scale is per millimetre.
    image.setDotsPerMeterX(qRound(scale * 1000));
    image.setDotsPerMeterY(qRound(scale * 1000));
    return image;
}

QImage readPicture(const QString& path)
{
    if (path.isEmpty())
        return {};
    QFile file;
    try {
        openToRead(file, path);
    } catch (const Error&) {
        return {};
    }
    QImageReader reader(&file);
    reader.setAutoTransform(true);
    // Contents that cannot be decoded give a null image as well.
    return reader.read();
}

QByteArray encodedImage(const QImage& image, const char* format, int quality)
{
    QBuffer buffer;
    // The buffer need not be opened first, as Qt's image writer opens a closed device itself.
    if (!image.save(&buffer, format, quality))
        throw Error(QString("無法產生 %1 圖片").arg(format));
    return buffer.data();
}

QByteArray jpgOf(const Page& page)
{
    constexpr int dotsPerInch = 200;
    constexpr int quality = 80;
    return encodedImage(pageImage(page, dotsPerInch), "JPG", quality);
}

void paintPages(QPagedPaintDevice& device, Pages pages, const Progress& progress)
{
    QPainter painter;
    for (size_t index = 0; index < pages.size(); ++index) {
        // The paper must be set before begin() or newPage(), because it applies to the page that
        // they start.
        if (index == 0 || pages[index].size != pages[index - 1].size)
            usePaper(device, pages[index].size);
        if (!(index == 0 ? painter.begin(&device) : device.newPage()))
            throw Error("印表機無法列印，請檢查印表機設定與連線");
        paintPage(painter, pages[index], device.logicalDpiX() / millimetresPerInch);
        progress(index + 1, pages.size());
    }
    // Without pages the painter was never started, and nothing is sent or reported. Ending it
    // here, rather than in its destructor, lets a late failure be noticed.
    if (painter.isActive() && !painter.end())
        throw Error("列印沒有完成，請檢查印表機");
}

QByteArray pdfOf(Pages pages, const QString& title, const Progress& progress)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setTitle(title);
    writer.setCreator("kesta");
    // paintPages() ends its painter before it returns, which completes the document in the buffer.
    paintPages(writer, pages, progress);
    return bytes;
}

} // namespace kesta
