/*
 * Draws the blocks of a report that are not tables: captioned fields with an optional photo,
 * totals, and boxes for signatures. Fields and totals both pass through arrange(), which drops
 * hidden fields, fills in the texts and places them on a grid. The field block then lets FieldGrid
 * measure, split and draw the rows, while totals draw their single column themselves. All of them
 * ask the flow for room before they take it, since asking may turn the page.
 */
#include "platform/report/composition.h"

#include "platform/report/text_metrics.h"

#include <algorithm>

namespace kesta {

namespace {

// A field with its texts already filled in, so measuring, splitting and drawing all see the same
// words.
struct GridCell {
    const LayoutField* field;
    FilledText caption;
    FilledText value;
    // `column` and `span` count grid columns, not millimetres.
    int column;
    int span;
};

using GridRow = std::vector<GridCell>;

/// Fills rows from the left; the last field of a row takes what is left of it.
std::vector<GridRow> arrange(Composition& job, const std::vector<LayoutField>& fields, int across,
                             const QString& afterCaption, const RowScope& scope)
{
    std::vector<GridRow> rows;
    // Starting at the end of a row makes the first visible field open a new one.
    int column = across;
    for (const LayoutField& field : fields) {
        // A hidden field leaves no gap; those after it move up.
        if (!job.values.hold(field.when, scope))
            continue;
        // With 4 columns and spans of 1, 2 and 2, the third field would end at column 5, so it
        // starts a second row, and the second field is widened from 2 to 3.
        const int span = std::min(field.span, across);
        if (column + span > across) {
            rows.emplace_back();
            column = 0;
        }
        QString caption = job.values.text(field.caption, scope);
        // An empty caption gets no colon of its own.
        if (!caption.isEmpty())
            caption += afterCaption;
        rows.back().push_back({&field, {caption}, job.values.fill(field.value, scope), column, span});
        column += span;
    }
    // A row is added only when a field is about to go into it, so none is empty here.
    for (GridRow& row : rows)
        row.back().span = across - row.back().column;
    return rows;
}

// Measures and draws the rows of one block. The caption widths are gathered from all rows first,
// so values that start in the same grid column line up down the block.
class FieldGrid {
public:
    FieldGrid(const layout::Fields& block, const std::vector<GridRow>& rows, const PrintFont& font, double width,
              double rowPadding)
        : font_(font), ruled_(block.grid), columnWidth_(width / block.across),
          side_(block.grid ? house::cellPadding : 0), above_(block.grid ? rowPadding : rowPadding / 2),
          captionWidths_(block.across)
    {
        for (const GridRow& row : rows) {
            for (const GridCell& cell : row) {
                const double wanted = textWidth(cell.caption.text, font) + 2 * side_;
                // A caption takes at most half of one grid column, which leaves the other half for
                // its value.
                captionWidths_[cell.column] = std::max(captionWidths_[cell.column], std::min(wanted, columnWidth_ / 2));
            }
        }
    }

    // The tallest cell decides. An unbreakable value counts as one line, and a field may ask for
    // more lines than its text fills.
    double heightOf(const GridRow& row) const
    {
        qsizetype lines = 1;
        for (const GridCell& cell : row) {
            const qsizetype needed =
                cell.value.unbreakable ? 1 : wrapText(cell.value.text, font_, valueWidth(cell)).size();
            lines = std::max({lines, needed, qsizetype(cell.field->lines)});
        }
        return lines * lineHeight(font_) + 2 * above_;
    }

    // `place` should have the height that heightOf() gave for this row. The shade goes down first,
    // then the rules, then the texts, so that nothing covers the words.
    void draw(Canvas canvas, const GridRow& row, const QRectF& place) const
    {
        for (const GridCell& cell : row) {
            const QRectF whole(place.left() + cell.column * columnWidth_, place.top(), cell.span * columnWidth_,
                               place.height());
            const QRectF caption(whole.topLeft(), QSizeF(captionWidths_[cell.column], whole.height()));
            if (ruled_) {
                canvas.fill(caption, house::shade);
                canvas.rule(caption.topRight(), caption.bottomRight(), house::gridRule);
                canvas.frame(whole, house::gridRule);
            }
            canvas.line(caption.adjusted(side_, above_, -side_, -above_), cell.caption, font_);
            canvas.paragraph(
                {caption.right() + side_, whole.top() + above_, valueWidth(cell), whole.height() - 2 * above_},
                cell.value, styled(font_, cell.field->look), cell.field->look.align.value_or(TextAlign::Left));
        }
    }

    /// Cuts a row that is taller than a page into rows of at most `height`.
    std::vector<GridRow> split(const GridRow& row, double height) const
    {
        // At least one line, or the loop below would not advance when the height is too small.
        const auto most = std::max<qsizetype>(qsizetype((height - 2 * above_) / lineHeight(font_)), 1);
        // The row itself is the first piece, so a row that fits comes back unchanged.
        std::vector<GridRow> pieces{row};
        for (size_t index = 0; index < row.size(); ++index) {
            const QStringList lines = wrapText(row[index].value.text, font_, valueWidth(row[index]));
            for (qsizetype first = 0; lines.size() > most && first < lines.size(); first += most) {
                // Further pieces repeat the captions but start with blank values. With 12 lines to
                // a page, a value of 30 lines makes pieces of 12, 12 and 6, and a short value
                // beside it stands in the first piece only.
                if (size_t(first / most) == pieces.size()) {
                    for (GridCell& cell : pieces.emplace_back(row))
                        cell.value = {};
                }
                pieces[first / most][index].value = {lines.mid(first, most).join(u'\n')};
            }
        }
        return pieces;
    }

private:
    double valueWidth(const GridCell& cell) const
    {
        // Never below 1 mm, so that wrapping still has a width to work with when the caption takes
        // the cell.
        return std::max(cell.span * columnWidth_ - captionWidths_[cell.column] - side_ - house::cellPadding, 1.0);
    }

    PrintFont font_;
    bool ruled_;
    double columnWidth_;
    double side_;
    double above_;
    std::vector<double> captionWidths_;
};

} // namespace

// The photo stands at the right edge and the grid runs down beside it. The grid's width is settled
// once, before the rows are arranged and measured.
void drawFields(Composition& job, Flow& flow, const layout::Fields& block, const RowScope& scope, const PrintFont& font)
{
    const QSizeF photoSize = QSizeF(house::photoWidth, house::photoHeight) * job.scale;
    const QImage photo = job.values.picture(job.values.text(block.photo, scope), photoSize);
    double width = flow.area.width();
    double photoBottom = 0;
    if (!photo.isNull()) {
        // Room is made before the place is worked out, because a new page would move `flow.y`.
        flow.makeRoom(photoSize.height());
        const QRectF place(QPointF(flow.area.right() - photoSize.width(), flow.y), photoSize);
        flow.canvas().picture(place, photo, TextAlign::Right);
        // On 100 mm a photo of 26 with a gap of 2.5 leaves 71.5 for the grid.
        width = std::max(width - photoSize.width() - house::blockGap, width / 2);
        photoBottom = place.bottom();
    }

    const auto rows = arrange(job, block.fields, block.across, block.grid ? "" : "：", scope);
    const FieldGrid grid(block, rows, font, width, job.rowPadding());
    for (const GridRow& whole : rows) {
        // Rows are cut only where the flow can turn to another page; elsewhere a tall row stays in
        // one piece.
        for (const GridRow& row :
             flow.turnPage ? grid.split(whole, flow.area.bottom() - flow.top) : std::vector<GridRow>{whole}) {
            // After a page turn the photo is on the page before and no longer holds the flow down.
            if (flow.makeRoom(grid.heightOf(row)))
                photoBottom = 0;
            grid.draw(flow.canvas(), row, flow.take(grid.heightOf(row)));
        }
    }
    // What follows starts below the grid and the photo, whichever ends lower.
    flow.y = std::max(flow.y, photoBottom);
}

// Totals form a narrow column at the right edge, as wide as the widest caption and the widest
// value need.
void drawTotals(Composition& job, Flow& flow, const layout::Totals& block, const RowScope& scope, const PrintFont& font)
{
    constexpr double narrowestFigure = 12;
    // Pages before the last leave the totals out and take no room for them.
    if (!job.values.lastPage)
        return;
    // With one column across, each field has a row to itself, so `row[0]` is its only cell.
    const auto rows = arrange(job, block.fields, 1, {}, scope);
    double captionWidth = 0;
    double valueWidth = narrowestFigure * characterWidth(font);
    for (const GridRow& row : rows) {
        captionWidth = std::max(captionWidth, textWidth(row[0].caption.text, font) + 2 * house::blockGap);
        valueWidth = std::max(valueWidth, textWidth(row[0].value.text, font));
    }
    const double width = std::min(captionWidth + valueWidth + 2 * house::cellPadding, flow.area.width());
    const double padding = job.rowPadding() / 2;
    const double height = lineHeight(font) + 2 * padding;
    // The lines are asked for together, so that they are not parted by a page break.
    flow.makeRoom(height * rows.size());
    for (const GridRow& row : rows) {
        QRectF place = flow.take(height);
        place.setLeft(place.right() - width);
        const QRectF text = place.adjusted(house::cellPadding, padding, -house::cellPadding, -padding);
        // When the width is short, the caption gives way first, but not below half. In 60 mm, a
        // value of 20 and a caption of 50 divide at 30 + 10 = 40.
        const double divide = std::min(captionWidth, text.width() / 2 + std::max(text.width() / 2 - valueWidth, 0.0));
        const PrintFont own = styled(font, row[0].field->look);
        flow.canvas().line(text.adjusted(0, 0, divide - text.width(), 0), row[0].caption, own);
        // The value is marked unbreakable again, whatever the field said.
        flow.canvas().line(text.adjusted(divide, 0, 0, 0), {row[0].value.text, row[0].value.number, true}, own,
                           TextAlign::Right);
        flow.canvas().rule(place.bottomLeft(), place.bottomRight(),
                           &row == &rows.back() ? house::rule : house::hairline);
    }
}

void drawSignatures(Composition& job, Flow& flow, const layout::Signatures& block, const RowScope& scope,
                    const PrintFont& font)
{
    constexpr double widestBox = 50;
    const double height = std::max(house::signatureHeight * job.scale, lineHeight(font));
    flow.makeRoom(height);
    const QRectF row = flow.take(height);
    // One or two boxes are at most 50 mm wide and stand at the right; three or more share the
    // whole row. On 186 mm, two boxes get 50 each and four get 46.5. No captions would otherwise
    // divide by zero.
    const double width = std::min(row.width() / std::max<size_t>(block.captions.size(), 1),
                                  block.captions.size() > 2 ? row.width() : widestBox);
    double left = row.right() - width * block.captions.size();
    for (const TextTemplate& caption : block.captions) {
        const QRectF box(left, row.top(), width, height);
        flow.canvas().frame(box, house::gridRule);
        flow.canvas().line(box.adjusted(house::cellPadding, house::listRowPadding, -house::cellPadding, 0),
                           job.values.fill(caption, scope), resized(font, 0.9));
        left += width;
    }
}

} // namespace kesta
