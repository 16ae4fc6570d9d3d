/*
 * Draws a flow chart as lanes of boxes joined by arrows, each box being a button that opens its
 * screen. The constructor makes the buttons in the order of the boxes and finds the number of
 * rows; a resize places them, and painting draws the lanes and arrows beneath them. All positions
 * are worked out afresh from the widget's present size through scale(), laneRect() and boxRect(),
 * so buttons and arrows agree.
 */
#include "admin/screens/flow_diagram.h"

#include "admin/screens/desktop_parts.h"

#include <QtWidgets>

namespace kesta {

namespace {

// This size and the lengths below hold at scale 1 and are multiplied by scale() in use; only the
// minimum size takes them as they are.
constexpr QSizeF usualSize{1110, 520};
constexpr qreal laneGap = 10;
constexpr qreal headHeight = 50;
constexpr qreal narrowestBox = 120;
constexpr QSizeF largestBox{204, 72};
/// Between a box and the edge of its lane, and between two boxes: room for the arrows.
constexpr qreal sideRoom = 20;
constexpr qreal rowRoom = 24;
const QColor arrowColour{0x8d, 0x9b, 0xb0};

QColor colourOf(FlowBox::Kind kind)
{
    switch (kind) {
    case FlowBox::Kind::Basics:
        return {0x0f, 0x84, 0x7a};
    case FlowBox::Kind::Report:
        return {0xc2, 0x6a, 0x0a};
    case FlowBox::Kind::Work:
        break;
    }
    return colour::accent;
}

/// That many hundredths of the colour, on white.
QColor tinted(const QColor& colour, int percent)
{
    // At 0 the result is white, at 100 the colour itself. A channel of 15 at 42 percent gives 255
    // - 240 * 42 / 100 = 155 in whole numbers.
    const auto mix = [percent](int channel) { return 255 - (255 - channel) * percent / 100; };
    return {mix(colour.red()), mix(colour.green()), mix(colour.blue())};
}

/// The point at that distance from `from` on the way to `to`, but no further than half-way.
QPointF towards(const QPointF& from, const QPointF& to, qreal distance)
{
    const QLineF way(from, to);
    // The half-way limit keeps the curves at two neighbouring corners from overlapping: 10 along a
    // way of 12 stops at 6.
    return way.pointAt(std::min(distance / way.length(), 0.5));
}

} // namespace

bool passes(Screen& screen, const std::optional<ModuleGate>& gate)
{
    // No gate, or any stored value other than "0", lets the user through.
    const bool shut = gate && screen.settings().stored(gate->module) == "0";
    if (shut)
        screen.msgbox(gate->message);
    return !shut;
}

FlowDiagram::FlowDiagram(Screen& screen, FlowChart flow) : flow_(std::move(flow))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The buttons' functions hold references to these boxes, so the loop runs over the member, not
    // the moved-from parameter, and the list must not change afterwards.
    for (const FlowBox& box : flow_.boxes) {
        const auto paint = [this, &box](QPainter& painter, const DrawnButton& button) {
            drawBox(painter, box, button.rect(), button.text(), button.isLit());
        };
        const auto open = [&screen, &box] {
            if (passes(screen, box.gate))
                screen.open(box.screen(), {.cell = box.cell()});
        };
        buttons_.push_back(new DrawnButton(screen, box.name, box.caption, paint, open));
        buttons_.back()->setParent(this);
        rows_ = std::max(rows_, box.row + 1);
    }
    // Four lanes and five rows need at least 4 * 150 = 600 by 50 + 5 * 56 = 330 pixels.
    setMinimumSize(QSizeF(flow_.lanes.size() * (narrowestBox + sideRoom + laneGap), headHeight + rows_ * 56).toSize());
}

qreal FlowDiagram::scale() const
{
    // Up to five lanes share the usual width; beyond that each adds a fifth of it, so six count as
    // 1332. The tighter of width and height decides the scale, which never falls below 0.7.
    const qreal usualWidth = std::max(usualSize.width(), flow_.lanes.size() * usualSize.width() / 5);
    return std::max(std::min(width() / usualWidth, height() / usualSize.height()), 0.7);
}

QRectF FlowDiagram::laneRect(int lane) const
{
    const qreal gap = laneGap * scale();
    // The extra gap makes up for the one that the last lane lacks. At 1110 wide with four lanes
    // the pitch is 280 and each lane 270, so the last ends at 840 + 270 = 1110.
    const qreal pitch = (width() + gap) / flow_.lanes.size();
    return QRectF(lane * pitch, 0, pitch - gap, height()).toRect();
}

QRectF FlowDiagram::boxRect(const FlowBox& box) const
{
    const qreal unit = scale();
    const QRectF lane = laneRect(box.lane).adjusted(0, headHeight * unit, 0, 0);
    const qreal pitch = lane.height() / rows_;
    // In a lane 270 wide and 520 high with five rows, the pitch is 470 / 5 = 94 and the box 230 by
    // 70, cut to 204 by 70.
    const QSizeF size = QSizeF(lane.width() - 2 * sideRoom * unit, pitch - rowRoom * unit).boundedTo(largestBox * unit);
    // Even sides and a whole centre keep the lines sharp.
    QRectF rect(0, 0, 2 * int(size.width() / 2), 2 * int(size.height() / 2));
    rect.moveCenter(QPointF(lane.center().x(), lane.top() + (box.row + 0.5) * pitch).toPoint());
    return rect;
}

void FlowDiagram::resizeEvent(QResizeEvent*)
{
    // Buttons and boxes are matched by index alone, so both lists must keep one order.
    for (size_t index = 0; index < buttons_.size(); ++index)
        buttons_[index]->setGeometry(boxRect(flow_.boxes[index]).toRect());
}

/// Straight within a lane or a row; otherwise along the first box's row, turning just before the other's lane.
QPolygonF FlowDiagram::route(const FlowBox& from, const FlowBox& to) const
{
    const QRectF start = boxRect(from);
    const QRectF end = boxRect(to);
    if (from.lane == to.lane) {
        const bool down = to.row > from.row;
        const qreal x = start.center().x();
        return {{x, down ? start.bottom() : start.top()}, {x, down ? end.top() : end.bottom()}};
    }
    // Between lanes an arrow leaves on the right and enters on the left, so the target should lie
    // in a lane further right.
    const QPointF first(start.right(), start.center().y());
    const QPointF last(end.left(), end.center().y());
    if (from.row == to.row)
        return {first, last};
    // The middle of the gap before the target's lane: with that lane at 280 and a gap of 10, the
    // turn is at 275.
    const qreal turn = qRound(laneRect(to.lane).left() - laneGap * scale() / 2);
    return {first, {turn, first.y()}, {turn, last.y()}, last};
}

void FlowDiagram::drawArrow(QPainter& painter, const QPolygonF& route) const
{
    const qreal unit = scale();
    const QPointF tip = route.last();
    // The line ends here, at the back of the arrowhead, so that its thickness does not show around
    // the tip.
    const QPointF base = towards(tip, route[route.size() - 2], 9 * unit);
    QPainterPath path(route.first());
    // Only inner points are rounded: a straight route has none, a turning one has two.
    for (int corner = 1; corner + 1 < route.size(); ++corner) {
        path.lineTo(towards(route[corner], route[corner - 1], 10 * unit));
        path.quadTo(route[corner], towards(route[corner], route[corner + 1], 10 * unit));
    }
    path.lineTo(base);
    painter.strokePath(path, QPen(arrowColour, 2));

    // The head's length turned by a right angle; 0.6 to each side makes a head 9 long 10.8 wide.
    const QPointF across = QPointF(tip.y() - base.y(), base.x() - tip.x()) * 0.6;
    painter.setPen(Qt::NoPen);
    painter.setBrush(arrowColour);
    painter.drawPolygon(QPolygonF{tip, base + across, base - across});
}

void FlowDiagram::drawLane(QPainter& painter, int lane) const
{
    const qreal unit = scale();
    const QRectF rect = laneRect(lane);
    drawCard(painter, rect, 10, QColor(0xf9, 0xfa, 0xfc), colour::line);
    const QRectF head(rect.left(), 0, rect.width(), qRound(headHeight * unit));
    painter.fillRect(QRectF(head.left() + 1, head.bottom(), head.width() - 2, 1), colour::line.lighter(104));

    const QString& title = flow_.lanes[lane];
    const Ink ink{16 * unit, colour::accentDark, true};
    const qreal numberRoom = flow_.inSteps ? 32 * unit : 0;
    drawText(painter, head.adjusted(numberRoom, 0, 0, 0), Qt::AlignHCenter, title, ink);
    if (!flow_.inSteps)
        return;
    // Must follow the title's drawing, which leaves its font in the painter for this measurement.
    // Disc and title are centred as a pair: the title was moved right by half of numberRoom, and
    // the disc starts numberRoom before it.
    const qreal left = head.center().x() - (painter.fontMetrics().horizontalAdvance(title) + numberRoom) / 2;
    const QRectF disc(left, head.center().y() - 11 * unit, 23 * unit, 23 * unit);
    drawCard(painter, disc, disc.width() / 2, colour::accentDark);
    drawText(painter, disc.translated(0, -unit), Qt::AlignHCenter, QString::number(lane + 1),
             {13 * unit, Qt::white, true});
}

/// The daily work stands out in full colour; what leads to it and what comes of it are white.
void FlowDiagram::drawBox(QPainter& painter, const FlowBox& box, const QRectF& rect, const QString& caption,
                          bool lit) const
{
    const qreal unit = scale();
    const QColor hue = colourOf(box.kind);
    const bool solid = box.kind == FlowBox::Kind::Work;
    // Unlit, darker(100) leaves the hue as it is and a tint of 0 is white.
    const QColor fill = solid ? hue.darker(lit ? 122 : 100) : tinted(hue, lit ? 10 : 0);
    drawCard(painter, rect, 9 * unit, fill, solid ? fill : tinted(hue, lit ? 100 : 42));

    // At scale 1 a box of 204 by 70 gets a sign of 40 and a margin of 14, so the caption starts at
    // about 66.
    const qreal side = std::min(40 * unit, rect.height() - 16 * unit);
    const qreal margin = std::min(rect.width() * 0.07, 14 * unit);
    const QRectF sign(margin, rect.center().y() - side / 2, side, side);
    drawCard(painter, sign, 8 * unit, solid ? QColor(255, 255, 255, 45) : tinted(hue, lit ? 20 : 12));
    drawIcon(painter, sign.center(), side * 0.62, box.icon, solid ? Qt::white : hue);
    drawText(painter, rect.adjusted(sign.right() + margin * 0.85, 0, -2, -unit), Qt::AlignLeft, caption,
             {16 * unit, solid ? Qt::white : colour::text, solid});
}

// The lanes come first because their filled cards would cover the arrows. The buttons are child
// widgets and lie above both, so an arrow that passes a box on its way down a lane disappears
// behind it.
void FlowDiagram::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int lane = 0; lane < flow_.lanes.size(); ++lane)
        drawLane(painter, lane);
    for (const FlowBox& from : flow_.boxes) {
        for (const FlowBox& to : flow_.boxes) {
            if (from.leadsTo.contains(to.name))
                drawArrow(painter, route(from, to));
        }
    }
}

} // namespace kesta
