/*
 * Draws a pie, flat or with a thick rim, on the left of a box and its legend on the right. The
 * first series is turned into slices, as many as the legend has lines for, and the same list feeds
 * both the disc and the legend. A slice's place in that list picks its colour, which is what ties
 * the two together.
 */
#include "platform/report/chart.h"

#include "platform/report/text_metrics.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kesta {

namespace {

struct Slice {
    QString caption;
    QString figure;
    double share; ///< Of the whole; a loss has none.
};

/// One slice for each category, or with the last ones put together when the legend has no room for them.
std::vector<Slice> slicesOf(const ChartData& chart, size_t most)
{
    // The chart must have a series, and a category for each of its points.
    const auto& points = chart.series.front().points;
    double whole = 0;
    // Losses add nothing to the whole: 30, -10 and 10 give shares of 0.75, 0 and 0.25. When
    // nothing is above zero, all shares are 0.
    for (const auto& point : points)
        whole += std::max(point.value, 0.0);
    std::vector<Slice> slices;
    for (size_t index = 0; index < points.size(); ++index) {
        const double share = whole > 0 ? std::max(points[index].value, 0.0) / whole : 0;
        // The last slot is overwritten once there are more categories than slots: with room for 3,
        // five categories keep the first two, and the third slot gathers the shares of the rest
        // without a figure. The limit must be at least 1, or there is no slot to overwrite.
        if (slices.size() < most)
            slices.push_back({chart.categories[index], points[index].text, share});
        else
            slices.back() = {"其他", {}, slices.back().share + share};
    }
    return slices;
}

/// Part of the rim, between two fractions of a turn clockwise from the top.
QList<QPointF> arc(const QRectF& disc, double from, double to)
{
    constexpr int stepsInTurn = 180;
    // A quarter turn takes 45 steps of two degrees. At least one step gives even the thinnest
    // slice two points on the rim.
    const int steps = std::max(int(std::ceil((to - from) * stepsInTurn)), 1);
    QList<QPointF> points;
    for (int step = 0; step <= steps; ++step) {
        const double angle = 2 * std::numbers::pi * (from + (to - from) * step / steps);
        // Angle 0 is the top and a quarter turn the right edge, as y grows downwards. Using width
        // and height separately lets a tilted disc be an ellipse.
        points << disc.center() + QPointF(std::sin(angle) * disc.width(), -std::cos(angle) * disc.height()) / 2;
    }
    return points;
}

void drawSlices(Canvas canvas, const QRectF& disc, double thickness, const std::vector<Slice>& slices)
{
    constexpr double frontBegins = 0.25;
    constexpr double frontEnds = 0.75;
    constexpr int shadedFace = 72;
    double from = 0;
    for (size_t index = 0; index < slices.size(); ++index) {
        const double to = from + slices[index].share;
        // The rim shows on the lower half of the disc, from a quarter to three quarters of a turn.
        // A slice from 0.1 to 0.4 has a front face from 0.25 to 0.4.
        const double first = std::max(from, frontBegins);
        const double last = std::min(to, frontEnds);
        if (thickness > 0 && first < last) {
            QList<QPointF> foot = arc(disc.translated(0, thickness), first, last);
            // The outline runs along the upper edge and back along the lower one; without the
            // reversal it would cross itself.
            std::ranges::reverse(foot);
            canvas.shape({arc(disc, first, last) + foot, true, chartInk(index, shadedFace)});
        }
        // A slice without a share is not drawn but keeps its index, so the colours after it still
        // match the legend.
        if (to > from)
            canvas.shape(
                {arc(disc, from, to) << disc.center(), true, chartInk(index), house::white, house::strongRule.width});
        from = to;
    }
}

} // namespace

void drawPie(Canvas canvas, const QRectF& box, const ChartData& chart, const PrintFont& font)
{
    constexpr double discShare = 0.55;
    constexpr double tilt = 0.58;
    if (box.isEmpty())
        return;
    const double pitch = lineHeight(font) * 1.25;
    // One line is taken off for the legend's heading: a height of 6.4 lines leaves 5 slices. Even
    // a very low box gets one.
    const auto slices = slicesOf(chart, std::max<size_t>(size_t(box.height() / pitch), 2) - 1);

    const bool solid = chart.kind == ChartKind::Pie3d;
    const double diameter = std::min(box.width() * discShare, box.height()) * 0.9;
    const double thickness = solid ? diameter / 10 : 0;
    QRectF disc(0, 0, diameter, solid ? diameter * tilt : diameter);
    // Raised by half the thickness, so that disc and rim together stand in the middle.
    disc.moveCenter({box.left() + box.width() * discShare / 2, box.center().y() - thickness / 2});
    drawSlices(canvas, disc, thickness, slices);

    // The legend is as wide as its texts, so that each figure stands near its name.
    const PrintFont heading = emphasised(font);
    const QString figures = chart.series.front().caption;
    double captions = 0;
    // Starts with the heading's width, so that the column also holds a heading wider than its
    // figures.
    double figureWidth = textWidth(figures, heading);
    for (const Slice& slice : slices) {
        captions = std::max(captions, textWidth(slice.caption, font));
        figureWidth = std::max(figureWidth, textWidth(slice.figure, font));
    }
    const double gap = 2 * characterWidth(font);
    // The widest share that can be printed sets the column's width.
    const double shareWidth = textWidth(u"100.0%", font);
    const double room = box.width() * (1 - discShare) - gap;
    constexpr double leastForCaptions = 0.4;
    // Captions give way to the other columns, but their limit does not fall below 0.4 of the room.
    // With room 50, figures 15, shares 10 and gaps of 3, the others would leave 19, so the limit
    // is 20.
    const double captionWidth = std::min(lineHeight(font) + captions,
                                         std::max(room * leastForCaptions, room - figureWidth - shareWidth - 2 * gap));
    const double figuresFrom = captionWidth + gap;
    // The figures get what is left, up to their full width. In the same example they start at 23
    // and get 50 - 23 - 10 - 3 = 14 instead of 15, and the shares start at 40.
    const double sharesFrom = figuresFrom + std::clamp(room - figuresFrom - shareWidth - gap, 0.0, figureWidth) + gap;
    const double width = std::min(room, sharesFrom + shareWidth);
    const double left = box.left() + box.width() * discShare + gap + (room - width) / 2;
    // The heading counts as a line: four slices make five lines, which start 2.5 lines above the
    // middle.
    QRectF line(left, box.center().y() - pitch * (slices.size() + 1) / 2, width, pitch);
    // Holds line by reference, so the columns move down with it in the loop below.
    const auto part = [&](double from, double to) { return QRectF(line.left() + from, line.top(), to - from, pitch); };
    canvas.line(part(figuresFrom, sharesFrom - gap), {figures}, heading, TextAlign::Right);
    canvas.line(part(sharesFrom, width), {"比例"}, heading, TextAlign::Right);
    for (size_t index = 0; index < slices.size(); ++index) {
        line.translate(0, pitch);
        drawLegendEntry(canvas, part(0, captionWidth), chartInk(index), slices[index].caption, font);
        canvas.line(part(figuresFrom, sharesFrom - gap), {slices[index].figure, {}, true}, font, TextAlign::Right);
        canvas.line(part(sharesFrom, width), {QString::number(slices[index].share * 100, 'f', 1) + u'%', {}, true},
                    font, TextAlign::Right);
    }
}

} // namespace kesta
