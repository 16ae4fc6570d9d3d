#pragma once

#include "platform/report/canvas.h"

namespace kesta {

/// In the order in which screens offer them.
enum class ChartKind { Area = 1, Area3d, Bar, Bar3d, Column, Column3d, Pie, Pie3d, Line, Line3d, Segments };

/// What layouts call the kinds, in the same order.
const QStringList& chartKindNames();

struct ChartData {
    struct Point {
        double value;
        QString text;
    };
    struct Series {
        QString caption;
        std::vector<Point> points; ///< One for each category.
    };

    ChartKind kind;
    QString caption;
    QStringList categories;
    std::vector<Series> series;
};

void drawChart(Canvas canvas, QRectF box, const ChartData& chart, const PrintFont& font);

/// The first series as slices, with a legend beside them.
void drawPie(Canvas canvas, const QRectF& box, const ChartData& chart, const PrintFont& font);
/// The colour of a series or a slice; `lightness` is in per cent.
QRgb chartInk(size_t index, int lightness = 100);
/// A coloured square and its caption, on one line.
void drawLegendEntry(Canvas canvas, const QRectF& box, QRgb ink, const QString& caption, const PrintFont& font);

} // namespace kesta
