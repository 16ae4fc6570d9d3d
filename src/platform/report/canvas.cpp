/*
 * Records what is drawn as entries in the lists of a Page and keeps track of how far down a Flow
 * has come. A Canvas holds a reference to its page, so copies of it draw on the same one. Callers
 * ask makeRoom first and then take the height, because the page may turn in between.
 */
#include "platform/report/canvas.h"

#include "platform/core/text.h"
#include "platform/report/text_metrics.h"

namespace kesta {

namespace {

QPolygonF cornersOf(const QRectF& box)
{
    return QList<QPointF>{box.topLeft(), box.topRight(), box.bottomRight(), box.bottomLeft()};
}

} // namespace

PrintFont styled(PrintFont font, const TextLook& look)
{
    // A look can add bold but not remove it.
    return {look.size.value_or(font.size), look.face.value_or(font.face), font.bold || look.bold};
}

PrintFont emphasised(PrintFont font)
{
    font.bold = true;
    return font;
}

PrintFont resized(PrintFont font, double factor)
{
    font.size *= factor;
    return font;
}

Canvas Canvas::cells() const
{
    Canvas table = *this;
    table.cells_ = true;
    return table;
}

void Canvas::line(const QRectF& box, const FilledText& text, const PrintFont& font, TextAlign align)
{
    constexpr double narrowest = 0.55;
    if (text.text.isEmpty())
        return;
    QString shown = text.text;
    if (shown.contains(u'\n'))
        shown.replace(u'\n', u' ');
    // How many characters fit at 0.55 of their normal width. A box of 60 with characters 2 wide
    // holds 54; a longer text is cut to 52, with two places kept for the ellipsis.
    const int most = int(box.width() / narrowest / characterWidth(font));
    // A text that holds a figure keeps all of it, however narrow.
    if (!text.unbreakable && big5Width(shown) > most) {
        const QString kept = cutToWidth(shown, std::max(most - 2, 0));
        // Just the part cut off is searched for digits; a digit in the kept part does not prevent
        // the cut.
        if (std::ranges::none_of(QStringView(shown).mid(kept.size()), [](QChar lost) { return lost.isDigit(); }))
            shown = kept + "…";
    }
    page_.texts.push_back({box, shown, font, align, false, cells_, repeated_, text.number});
}

void Canvas::paragraph(const QRectF& box, const FilledText& text, const PrintFont& font, TextAlign align)
{
    if (text.unbreakable || text.text.isEmpty())
        line(box, text, font, align);
    else
        page_.texts.push_back({box, text.text, font, align, true, cells_, repeated_});
}

void Canvas::rule(QPointF from, QPointF to, house::Stroke stroke)
{
    shape({QList<QPointF>{from, to}, false, 0, stroke.ink, stroke.width, stroke.dashed});
}

void Canvas::frame(const QRectF& box, house::Stroke stroke)
{
    shape({cornersOf(box), true, 0, stroke.ink, stroke.width, stroke.dashed});
}

void Canvas::fill(const QRectF& box, QRgb ink)
{
    shape({cornersOf(box), true, ink});
}

void Canvas::picture(const QRectF& box, const QImage& image, TextAlign align)
{
    if (image.isNull() || box.isEmpty())
        return;
    // An image of 200 by 100 in a box of 40 by 40 becomes 40 by 20, centred in height whatever the
    // alignment.
    QRectF place(box.topLeft(), QSizeF(image.size()).scaled(box.size(), Qt::KeepAspectRatio));
    place.moveCenter(box.center());
    if (align == TextAlign::Left)
        place.moveLeft(box.left());
    else if (align == TextAlign::Right)
        place.moveRight(box.right());
    page_.pictures.push_back({place, image});
}

bool Flow::makeRoom(double height)
{
    constexpr double roundingSlack = 0.001;
    // The slack absorbs rounding in summed heights. At the top a new page would gain nothing, so
    // the block stays.
    if (height <= room() + roundingSlack || atTop() || !turnPage)
        return false;
    breakPage();
    return true;
}

void Flow::breakPage()
{
    if (!turnPage)
        return;
    turnPage();
    if (continueTable) {
        repeated = true;
        continueTable();
        repeated = false;
    }
    // Set after the column heads are drawn, so atTop holds just below them and makeRoom does not
    // turn again.
    top = y;
}

QRectF Flow::take(double height)
{
    const QRectF box(area.left(), y, area.width(), height);
    y += height;
    return box;
}

} // namespace kesta
