#pragma once

#include "platform/report/house_style.h"
#include "platform/report/job_values.h"

#include <functional>

namespace kesta {

PrintFont styled(PrintFont font, const TextLook& look);
PrintFont emphasised(PrintFont font);
PrintFont resized(PrintFont font, double factor);

/// Puts things on a page.
class Canvas {
public:
    explicit Canvas(Page& page, bool repeated = false) : page_(page), repeated_(repeated) {}

    /// Texts drawn through the result belong to a table.
    Canvas cells() const;

    /// One line. A text that is too long is narrowed and at last shortened; a figure is only narrowed.
    void line(const QRectF& box, const FilledText& text, const PrintFont& font, TextAlign align = TextAlign::Left);
    /// As many lines as it takes, unless it is a figure.
    void paragraph(const QRectF& box, const FilledText& text, const PrintFont& font, TextAlign align = TextAlign::Left);
    void rule(QPointF from, QPointF to, house::Stroke stroke);
    void frame(const QRectF& box, house::Stroke stroke);
    void fill(const QRectF& box, QRgb ink);
    void shape(PageShape shape) { page_.shapes.push_back(std::move(shape)); }
    void markDrawing(const QRectF& box) { page_.drawings.push_back(box); }
    /// As large as fits, in its own proportions.
    void picture(const QRectF& box, const QImage& image, TextAlign align);

private:
    Page& page_;
    bool repeated_;
    bool cells_ = false;
};

/// The place where the next block goes, moving down a page, a slip or a label.
struct Flow {
    Page* page = nullptr;
    QPointF origin; ///< What placed blocks are measured from.
    QRectF area;    ///< Inside the margins, above the footer.
    double y = 0;
    double top = 0;        ///< Where the headings end.
    bool repeated = false; ///< Headings are being drawn once more.
    /// Moves to the next page and draws its headings. Without it, what does not fit runs over.
    std::function<void()> turnPage;
    /// Draws the column heads of the table that is being continued.
    std::function<void()> continueTable;

    Canvas canvas() const { return Canvas(*page, repeated); }
    double room() const { return area.bottom() - y; }
    bool atTop() const { return y <= top; }
    /// Turns the page unless that much is left, or a new page would have no more. True if it did.
    bool makeRoom(double height);
    void breakPage();
    /// The next `height` of the flow.
    QRectF take(double height);
};

} // namespace kesta
