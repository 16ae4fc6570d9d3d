#pragma once

// Finished pages, which the preview, the printer and every export share. Lengths are millimetres from the top left
// corner of the paper.

#include "platform/core/decimal.h"
#include "platform/core/error.h"

#include <QColor>
#include <QImage>
#include <QPolygonF>
#include <QRectF>
#include <QStringList>

#include <optional>
#include <span>
#include <vector>

namespace kesta {

enum class TextAlign { Left, Center, Right };
enum class Typeface { Ming, Kai };

struct PrintFont {
    double size = 10; ///< Points.
    Typeface face = Typeface::Ming;
    bool bold = false;

    friend bool operator==(const PrintFont&, const PrintFont&) = default;
};

struct PageText {
    QRectF box; ///< The first line stands at its top.
    QString text;
    PrintFont font;
    TextAlign align = TextAlign::Left;
    bool wraps = false;                 ///< Otherwise it is one line, narrowed where the box is too small.
    bool isCell = false;                ///< Part of a table, whose columns become a spreadsheet's.
    bool repeated = false;              ///< A footer, or a heading that says again what an earlier page said.
    std::optional<Decimal> number = {}; ///< What the text stands for, when it is a figure.
};

/// A line through the points or, when closed, a polygon. A transparent colour is not drawn.
struct PageShape {
    QPolygonF points;
    bool closed = false;
    QRgb fill = 0;
    QRgb stroke = 0;
    double strokeWidth = 0;
    bool dashed = false;
};

struct PagePicture {
    QRectF box;
    QImage image;
};

struct Page {
    QSizeF size;
    std::vector<PageShape> shapes;
    std::vector<PagePicture> pictures;
    std::vector<PageText> texts;
    /// Where barcodes and charts stand. An export that has no shapes takes a picture of each.
    std::vector<QRectF> drawings;

    /// The texts from left to right with a blank between them, a line of the page to a line.
    QString text() const;
    /// The texts that stand side by side, from the top down.
    std::vector<std::vector<const PageText*>> textLines() const;
};

using Pages = std::span<const Page>;

/// One job, paginated.
struct Report {
    QString title;
    std::vector<Page> pages;
    int copies = 0;           ///< What the layout asks of the printer; 0 leaves it to the printer.
    std::optional<int> tray;  ///< A QPrinter::PaperSource.
    QStringList unknownNames; ///< Names in the layout that were neither a column nor a variable, and printed blank.

    QString text() const;
    /// The pages `first` to `last`, counted from 1, as far as there are any; all of them when either is 0.
    Pages range(int first, int last) const;
};

std::vector<Page> allPages(std::span<const Report> reports);
/// The failure of asking for pages that a report does not have.
Error noPagesInRange();

} // namespace kesta
