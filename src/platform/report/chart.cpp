/*
 * Draws a chart into a box: caption on top, series legend at the bottom, and the plot in between.
 * drawChart cuts these strips off the box in turn and leaves pies to drawPie; the other kinds go
 * to AxisChart. Its constructor fixes the axis, the depth and the plot area, and draw then puts
 * down grid, labels and finally bars or curves, later shapes covering earlier ones. Positions go
 * through at(), which also swaps the directions for lying bars, so most drawing code need not know
 * which way the chart runs.
 */
#include "platform/report/chart.h"

#include "platform/report/text_metrics.h"

#include <algorithm>
#include <cmath>

namespace kesta {

namespace {

// Percentages for QColor::lighter: 100 leaves a colour alone, and 75 darkens it.
constexpr int litFace = 125;
constexpr int paleFace = 160;
constexpr int shadedFace = 75;
constexpr double labelGap = 1.2;

/// An axis that holds 0 and every value, and ends on round figures.
struct ValueAxis {
    // Both ends start at 0 and only move outwards, which is what keeps 0 on the axis.
    double low = 0;
    double high = 0;
    double step = 1;

    explicit ValueAxis(const ChartData& chart)
    {
        constexpr double headroom = 1.06;
        constexpr int aboutTicks = 8;
        for (const auto& series : chart.series) {
            for (const auto& point : series.points) {
                low = std::min(low, point.value * headroom);
                high = std::max(high, point.value * headroom);
            }
        }
        // A step is at least 1 for ranges from 1 up, and also when there is nothing but zeros;
        // smaller ranges go down to 0.01, the finest that label() can show.
        const double rough = std::max((high - low) / aboutTicks, high - low >= 1 || high == low ? 1.0 : 0.01);
        const double power = std::pow(10, std::floor(std::log10(rough)));
        // Rounds up to 1, 2, 5 or 10 times a power of ten. A highest value of 50 gives 53 with
        // headroom, a rough step of 6.625, a step of 10 and an axis from 0 to 60.
        step = power * (rough <= power ? 1 : rough <= 2 * power ? 2 : rough <= 5 * power ? 5 : 10);
        low = std::floor(low / step) * step;
        // At least one step long, so that at() does not divide by 0 when all values are 0.
        high = std::max(std::ceil(high / step) * step, low + step);
    }

    // Rounded, as the division may come out just under a whole number.
    int ticks() const { return int(std::lround((high - low) / step)); }
    double tick(int index) const { return low + index * step; }
    QString label(int index) const { return QLocale(QLocale::English).toString(tick(index), 'f', step < 1 ? 2 : 0); }
};

/// Every kind of chart that has axes. Positions are a category, counted from 0 with fractions, and a value.
class AxisChart {
public:
    AxisChart(Canvas canvas, const QRectF& box, const ChartData& chart, const PrintFont& font)
        : canvas_(canvas), chart_(chart), font_(font), axis_(chart),
          count_(std::max<qsizetype>(chart.categories.size(), 1)),
          lying_(chart.kind == ChartKind::Bar || chart.kind == ChartKind::Bar3d)
    {
        constexpr double deepest = 4;
        const bool solid =
            QList{ChartKind::Area3d, ChartKind::Bar3d, ChartKind::Column3d, ChartKind::Line3d}.contains(chart.kind);
        // No deeper than a quarter of one category's share: 12 categories across 120 give 2.5.
        // Flat kinds have a depth of 0, which later code tests with isNull.
        const double depth = solid ? std::min(deepest, (lying_ ? box.height() : box.width()) / count_ / 4) : 0;
        // Negative y is upwards, so solid shapes recede to the upper right.
        depth_ = {depth, -depth * 0.7};

        double labels = 0;
        for (const QString& text : lying_ ? chart.categories : QStringList{axis_.label(0), axis_.label(axis_.ticks())})
            labels = std::max(labels, textWidth(text, font));
        // Long category names get no more than a quarter of the box; labelLeftOf draws with
        // Canvas::line, which narrows or shortens them.
        left_ = std::min(labels, box.width() / 4) + labelGap;
        const double right = lying_ ? textWidth(axis_.label(axis_.ticks()), font) : 0;
        // Room for a figure and the depth above, the depth and half-hanging axis labels at the
        // right, and below it one row of axis labels or two rows of category names.
        plot_ = box.adjusted(left_, lineHeight(font) - depth_.y(), -depth - right,
                             -lineHeight(font) * (lying_ ? 1.5 : 2.5));
    }

    void draw()
    {
        if (plot_.isEmpty())
            return;
        drawValueAxis();
        drawCategories();
        const bool bars = lying_ || chart_.kind == ChartKind::Column || chart_.kind == ChartKind::Column3d;
        for (qsizetype place = 0; bars && place < chart_.categories.size(); ++place) {
            // Those behind and below come first, so that nearer faces cover them.
            for (size_t series = 0; series < chart_.series.size(); ++series) {
                // Lying bars start at the bottom. With 3 categories and 2 series, the first drawn
                // is series 1 of category 2 and the last is series 0 of category 0.
                if (lying_)
                    drawBar(chart_.series.size() - 1 - series, count_ - 1 - place);
                else
                    drawBar(series, place);
            }
        }
        for (size_t series = 0; !bars && series < chart_.series.size(); ++series)
            drawCurve(series);
    }

private:
    // On an axis from 0 to 60 a value of 30 lies halfway along. The middle of the first of 4
    // categories, 0.5, lies at an eighth. Categories run downwards if the chart is lying,
    // otherwise to the right.
    QPointF at(double category, double value) const
    {
        const double along = category / count_;
        const double up = (value - axis_.low) / (axis_.high - axis_.low);
        return lying_ ? QPointF(plot_.left() + up * plot_.width(), plot_.top() + along * plot_.height())
                      : QPointF(plot_.left() + along * plot_.width(), plot_.bottom() - up * plot_.height());
    }

    double pitch() const { return (lying_ ? plot_.height() : plot_.width()) / count_; }

    void labelLeftOf(QPointF point, const QString& text)
    {
        const double height = lineHeight(font_);
        canvas_.line({point.x() - left_, point.y() - height / 2, left_ - labelGap, height}, {text}, font_,
                     TextAlign::Right);
    }

    /// On a patch of paper, so that no line runs through it.
    void labelCentred(QPointF topCentre, const QString& text)
    {
        const double width = textWidth(text, font_);
        const double height = lineHeight(font_);
        // The patch is lower than the line of text: at a line height of 5 it reaches from 0.5 to
        // 4.5, covering less of what is around it.
        canvas_.fill({topCentre.x() - width / 2, topCentre.y() + height / 10, width, height * 0.8}, house::white);
        canvas_.line({topCentre.x() - width / 2, topCentre.y(), width, lineHeight(font_)}, {text}, font_);
    }

    void drawValueAxis()
    {
        for (int index = 0; index <= axis_.ticks(); ++index) {
            const QPointF start = at(lying_ ? count_ : 0, axis_.tick(index));
            const QPointF end = at(lying_ ? 0 : count_, axis_.tick(index));
            // Goes back along the depth and then across the rear wall; in a flat chart both parts
            // fall into one straight line.
            canvas_.shape({QList{start, start + depth_, end + depth_}, false, 0, house::faint, house::hairline.width});
            if (lying_)
                labelCentred(start + QPointF(0, labelGap), axis_.label(index));
            else
                labelLeftOf(start, axis_.label(index));
        }
        canvas_.rule(at(0, 0), at(count_, 0), house::rule);
        canvas_.rule(at(lying_ ? count_ : 0, axis_.low), at(lying_ ? count_ : 0, axis_.high), house::gridRule);
    }

    void drawCategories()
    {
        constexpr int leastCharacters = 5;
        const double needed = lying_ ? lineHeight(font_) * 0.8 : leastCharacters * characterWidth(font_);
        // Labels each category if there is room, otherwise every second, third and so on. A need
        // of 10 at a pitch of 4 gives a stride of 3, labelling 0, 3 and 6. The limit of count_
        // keeps the stride in range when the pitch is tiny.
        const auto stride = qsizetype(std::ceil(std::min(needed / pitch(), double(count_))));
        for (qsizetype index = 0; index < chart_.categories.size(); index += stride) {
            // Measured from the low end and not from 0, so names stay outside the plot when there
            // are negative values.
            const QPointF foot = at(index + 0.5, axis_.low);
            const QString& text = chart_.categories[index];
            const double width = pitch() * stride * 0.94;
            const QRectF box(foot.x() - width / 2, foot.y() + labelGap, width, 2 * lineHeight(font_));
            if (lying_)
                labelLeftOf(foot, text);
            else if (wrapText(text, font_, width).size() == 2)
                canvas_.paragraph(box, {text}, font_, TextAlign::Center);
            else
                canvas_.line(box, {text}, font_, TextAlign::Center);
        }
    }

    void face(const QList<QPointF>& corners, QRgb ink) { canvas_.shape({corners, true, ink}); }
    void recede(QPointF from, QPointF to, QRgb ink) { face({from, to, to + depth_, from + depth_}, ink); }

    /// The figure at the end of a bar or over a point, where there is room for all of it.
    void drawFigure(QPointF tip, const ChartData::Point& point, double room)
    {
        const double width = textWidth(point.text, font_);
        const double height = lineHeight(font_);
        // Figures beside lying bars are stacked, so height decides; over columns and points they
        // stand side by side, so width does.
        if ((lying_ ? height * 0.8 : width) > room)
            return;
        if (lying_) {
            // A negative bar ends to the left of 0, so its figure goes to the right of the zero
            // line, where it does not cover the bar.
            const double x = point.value < 0 ? at(0, 0).x() : tip.x();
            labelCentred({x + depth_.x() + labelGap + width / 2, tip.y() + (depth_.y() - height) / 2}, point.text);
        } else {
            labelCentred(tip + (point.value < 0 ? QPointF(0, labelGap / 2)
                                                : QPointF(depth_.x() / 2, depth_.y() - height - labelGap / 2)),
                         point.text);
        }
    }

    void drawBar(size_t series, qsizetype category)
    {
        constexpr double filled = 0.62;
        const double width = filled / chart_.series.size();
        // Bars share 62% of a category, with 19% free at either side. Two series are 0.31 wide
        // each and start at 0.19 and 0.5.
        const double start = category + (1 - filled) / 2 + series * width;
        const auto& point = chart_.series[series].points[category];
        // Normalized because a negative or lying bar has its corners the other way round, and the
        // receding faces rely on the true top and right edges.
        const QRectF bar = QRectF(at(start, 0), at(start + width, point.value)).normalized();
        if (!depth_.isNull()) {
            recede(bar.topLeft(), bar.topRight(), chartInk(series, litFace));
            recede(bar.topRight(), bar.bottomRight(), chartInk(series, shadedFace));
        }
        canvas_.fill(bar, chartInk(series));
        // A lone series may use the whole pitch for its figure; several are held to the width of
        // their own bar.
        drawFigure(at(start + width / 2, point.value), point, pitch() * (chart_.series.size() > 1 ? width : 1));
    }

    void drawCurve(size_t series)
    {
        constexpr double lineWidth = 0.6;
        constexpr double marker = 0.9;
        const auto& points = chart_.series[series].points;
        QList<QPointF> curve;
        for (size_t index = 0; index < points.size(); ++index)
            curve << at(index + 0.5, points[index].value);
        for (qsizetype index = 1; index < curve.size() && !depth_.isNull(); ++index) {
            recede(curve[index - 1], curve[index], chartInk(series, litFace));
            // A ribbon also shows its edge, or a part that rises as steeply as the chart recedes would vanish.
            if (chart_.kind == ChartKind::Line3d) {
                const QPointF edge(0, depth_.x() / 3);
                face({curve[index - 1], curve[index], curve[index] + edge, curve[index - 1] + edge}, chartInk(series));
            }
        }
        if (!curve.isEmpty() && (chart_.kind == ChartKind::Area || chart_.kind == ChartKind::Area3d)) {
            // The area is closed along the zero line, from under the last point back to under the
            // first. With 4 categories the feet are at 3.5 and 0.5. The side face comes first, so
            // the front covers it.
            const QPointF lastFoot = at(count_ - 0.5, 0);
            recede(curve.last(), lastFoot, chartInk(series, shadedFace));
            face(curve + QList{lastFoot, at(0.5, 0)}, chartInk(series, paleFace));
        }
        canvas_.shape({curve, false, 0, chartInk(series), lineWidth});
        // A single point makes no visible line, so it gets a marker in the other curve kinds too.
        for (const QPointF point : chart_.kind == ChartKind::Segments || curve.size() == 1 ? curve : QList<QPointF>())
            canvas_.fill({point - QPointF(marker, marker), point + QPointF(marker, marker)},
                         chartInk(series, shadedFace));
        // Left out with several series, whose figures would run into each other.
        for (size_t index = 0; index < points.size() && chart_.series.size() == 1; ++index)
            drawFigure(curve[index] - QPointF(0, marker), points[index], pitch());
    }

    Canvas canvas_;
    const ChartData& chart_;
    PrintFont font_;
    ValueAxis axis_;
    qsizetype count_;
    bool lying_;
    QPointF depth_;
    double left_;
    QRectF plot_;
};

void drawSeriesLegend(Canvas canvas, const QRectF& line, const ChartData& chart, const PrintFont& font)
{
    const auto widthOf = [&](const ChartData::Series& series) {
        return textWidth(series.caption, font) + 2 * lineHeight(font);
    };
    double total = 0;
    for (const auto& series : chart.series)
        total += widthOf(series);
    // Centres the row as a whole: entries of 20 and 30 around 100 start at 75 and 95.
    double x = line.center().x() - total / 2;
    for (size_t index = 0; index < chart.series.size(); ++index) {
        const auto& series = chart.series[index];
        drawLegendEntry(canvas, {x, line.top(), widthOf(series), line.height()}, chartInk(index), series.caption, font);
        x += widthOf(series);
    }
}

} // namespace

const QStringList& chartKindNames()
{
    // BlockWriter takes the length of this list as the highest kind it accepts, so it has to grow
    // along with ChartKind.
    static const QStringList names{"area", "area3d", "bar",  "bar3d",  "column",  "column3d",
                                   "pie",  "pie3d",  "line", "line3d", "segments"};
    return names;
}

QRgb chartInk(size_t index, int lightness)
{
    // Neighbours differ in brightness too, for printers without colour.
    static constexpr QRgb inks[] = {0xff3f6fa6, 0xfff0a04b, 0xff4f9a6a, 0xffe58a86, 0xff7562a8,
                                    0xff86c5c9, 0xff9c6b4a, 0xffdcc85a, 0xff66727f, 0xffd9a5c8};
    // Past the last ink the colours start again.
    return QColor(inks[index % std::size(inks)]).lighter(lightness).rgb();
}

void drawLegendEntry(Canvas canvas, const QRectF& box, QRgb ink, const QString& caption, const PrintFont& font)
{
    const double line = lineHeight(font);
    const double side = line * 0.6;
    canvas.fill({box.left(), box.top() + (line - side) / 2, side, side}, ink);
    // The caption starts one line height in, or at the right edge of a narrower box, so its width
    // does not turn negative.
    canvas.line(box.adjusted(std::min(line, box.width()), 0, 0, 0), {caption}, font);
}

void drawChart(Canvas canvas, QRectF box, const ChartData& chart, const PrintFont& font)
{
    // Marked before the box is cut down, so the mark covers caption and legend as well.
    canvas.markDrawing(box);
    const PrintFont small = resized(font, 0.9);
    box.adjust(0, house::blockGap, 0, 0);
    if (!chart.caption.isEmpty()) {
        const PrintFont large = emphasised(resized(font, 1.2));
        canvas.line(box, {chart.caption}, large, TextAlign::Center);
        box.adjust(0, lineHeight(large), 0, 0);
    }
    if (chart.kind == ChartKind::Pie || chart.kind == ChartKind::Pie3d) {
        drawPie(canvas, box, chart, small);
        return;
    }
    // Has to come before the legend is drawn: the shortened box's bottom edge is the top of the
    // legend row.
    box.adjust(0, 0, 0, -lineHeight(small));
    drawSeriesLegend(canvas, {box.bottomLeft(), QSizeF(box.width(), lineHeight(small))}, chart, small);
    AxisChart(canvas, box, chart, small).draw();
}

} // namespace kesta
