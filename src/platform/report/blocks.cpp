/*
 * Turns the blocks of a layout into drawing. drawBlocks goes through a list, skips blocks whose
 * condition does not hold, works out the font and hands the content to BlockWriter through
 * std::visit. A block in the flow shares the caller's Flow and moves its y down, turning the page
 * where it has to. A block with a place gets a Flow of its own without turnPage, so it neither
 * breaks a page nor moves its neighbours. Repeat leads back into drawBlocks with one row at a
 * time, and flowText spreads long text over pages.
 */
#include "platform/report/composition.h"

#include "platform/report/barcode.h"
#include "platform/report/chart.h"
#include "platform/report/text_metrics.h"

namespace kesta {

namespace {

/// Draws one block of any kind into a flow.
struct BlockWriter {
    Composition& job;
    Flow& flow;
    const LayoutBlock& block;
    const Sheet& sheet;
    // Already styled by drawBlocks, and scaled by job.scale if the block is in the flow, so
    // nothing here may scale it again.
    PrintFont font;

    // The block's own alignment wins, then that of the layout, then the usual one of its kind.
    TextAlign alignOr(TextAlign usual) const
    {
        return block.look.align.value_or(job.layout.look.align.value_or(usual));
    }

    /// The room of a block that has no height of its own.
    QRectF takeRoom(double asked, double usual) const
    {
        // A height given with the place is taken as it is; job.scale applies to an asked or usual
        // height alone.
        const double height =
            block.at && block.at->height() > 0 ? block.at->height() : (asked > 0 ? asked : usual) * job.scale;
        // Where pages can turn, the height is cut to what lies between headings and footer. With a
        // top of 40 and a bottom of 270, 300 becomes 230, or it would run over even on a fresh
        // page.
        const double fitting = flow.turnPage ? std::min(height, std::max(flow.area.bottom() - flow.top, 1.0)) : height;
        flow.makeRoom(fitting);
        return flow.take(fitting);
    }

    void operator()(const layout::Text& text) const
    {
        const FilledText filled = job.values.fill(text.text, sheet.document);
        // A figure in a placed block goes to the right unless the look says otherwise; in the flow
        // it starts at the left like other text.
        const TextAlign align = alignOr(block.at && filled.number ? TextAlign::Right : TextAlign::Left);
        if (block.at)
            placedText(filled, align, text.boxed);
        else if (text.boxed)
            boxedText(filled, align);
        else if (!filled.text.isEmpty())
            flowText(flow, filled, font, align);
    }

    void placedText(const FilledText& text, TextAlign align, bool boxed) const
    {
        constexpr double smallestType = 5;
        constexpr double shrinking = 0.95;
        // At least one line high, even if the place has no height.
        QRectF box = flow.take(std::max(block.at->height(), lineHeight(font)));
        if (boxed) {
            flow.canvas().frame(box, house::rule);
            // The right inset gives way in a narrow box, so that the width left for text does not
            // fall below 0.
            box.adjust(house::cellPadding, 0, -std::min(house::cellPadding, box.width() - house::cellPadding), 0);
        }
        // With no room for two lines, wrapping is pointless: the text becomes one line, centred by
        // moving the top. A box of 6 with a line of 4 moves it by 1.
        if (box.height() < 2 * lineHeight(font)) {
            flow.canvas().line(box.adjusted(0, (box.height() - lineHeight(font)) / 2, 0, 0), text, font, align);
            return;
        }
        PrintFont fitting = font;
        // Shrinks by 5% a round, 10 to 9.5 to 9.025, and wraps anew each time, as smaller type
        // also needs fewer lines. The last round may end slightly below smallestType.
        while (fitting.size > smallestType &&
               wrapText(text.text, fitting, box.width()).size() * lineHeight(fitting) > box.height())
            fitting = resized(fitting, shrinking);
        flow.canvas().paragraph(box, text, fitting, align);
    }

    void boxedText(const FilledText& text, TextAlign align) const
    {
        // Never more than a quarter of the width, so at least half remains for the text.
        const double inset = std::min(house::cellPadding, flow.area.width() / 4);
        const double height =
            wrapText(text.text, font, flow.area.width() - 2 * inset).size() * lineHeight(font) + 2 * inset;
        flow.makeRoom(height);
        // Too high even after makeRoom: the text goes without its frame, because flowText can
        // split it between pages and a frame cannot be split.
        if (height > flow.room()) {
            flowText(flow, text, font, align);
            return;
        }
        const QRectF box = flow.take(height);
        flow.canvas().frame(box, house::gridRule);
        flow.canvas().paragraph(box.adjusted(inset, inset, -inset, -inset), text, font, align);
    }

    void operator()(const layout::Fields& fields) const { drawFields(job, flow, fields, sheet.document, font); }
    void operator()(const layout::Table& table) const { drawTable(job, flow, table, sheet, font); }
    void operator()(const layout::Totals& totals) const { drawTotals(job, flow, totals, sheet.document, font); }
    void operator()(const layout::Signatures& boxes) const { drawSignatures(job, flow, boxes, sheet.document, font); }
    void operator()(const layout::Space& space) const { flow.y += space.lines * lineHeight(font); }

    void operator()(const layout::PageBreak&) const
    {
        // A break at the top does nothing, so two in a row, or one right after the headings, leave
        // no empty page.
        if (!flow.atTop())
            flow.breakPage();
    }

    void operator()(const layout::Rule& rule) const
    {
        const house::Stroke stroke{house::black, rule.thickness > 0 ? rule.thickness : house::rule.width, rule.dashed};
        const QRectF box = flow.take(block.at ? block.at->height() : stroke.width);
        // An open rule in a place runs from corner to corner, which is level if the place has no
        // height and slanting otherwise. In the flow it follows the top edge.
        if (rule.closed)
            flow.canvas().frame(box, stroke);
        else
            flow.canvas().rule(box.topLeft(), block.at ? box.bottomRight() : box.topRight(), stroke);
    }

    void operator()(const layout::Picture& picture) const
    {
        const QString path = job.values.text(picture.path, sheet.document);
        // Leaving before takeRoom keeps y where it was, so drawBlocks also takes back the gap.
        if (path.isEmpty())
            return;
        const QRectF box = takeRoom(picture.height, house::pictureHeight);
        flow.canvas().picture(box, job.values.picture(path, box.size()),
                              alignOr(block.at ? TextAlign::Center : TextAlign::Left));
    }

    void operator()(const layout::Barcode& barcode) const
    {
        const QString text = job.values.text(barcode.value, sheet.document);
        if (text.isEmpty())
            return;
        const QRectF box = takeRoom(barcode.height, house::barcodeHeight);
        drawBarcode(flow.canvas(), box, text, barcode.symbology,
                    alignOr(block.at || job.layout.labels ? TextAlign::Center : TextAlign::Left),
                    barcode.readable ? std::optional(resized(font, 0.85)) : std::nullopt);
    }

    void operator()(const layout::Chart& chart) const
    {
        const int kind = job.values.text(chart.kind, sheet.document).toInt();
        // Text that is no whole number gives 0, and whatever lies outside the list of names
        // becomes columns.
        ChartData data{kind >= 1 && kind <= chartKindNames().size() ? ChartKind(kind) : ChartKind::Column,
                       job.values.text(chart.caption, sheet.document)};
        for (const LayoutField& series : chart.series)
            data.series.push_back({job.values.text(series.caption, sheet.document)});
        for (const Row* const& row : sheet.document.rows) {
            // A scope of one row, so the templates are filled from that row alone. Each pass adds
            // one category and one point per series, which keeps them at equal indexes as
            // AxisChart needs. A value without a number counts as 0.
            const RowScope scope(RowSpan(&row, 1));
            data.categories << job.values.text(chart.category, scope);
            for (size_t index = 0; index < chart.series.size(); ++index) {
                const FilledText figure = job.values.fill(chart.series[index].value, scope);
                data.series[index].points.push_back({figure.number.value_or(0).toDouble(), figure.text});
            }
        }
        const QRectF box = takeRoom(chart.height, house::chartHeight);
        drawChart(flow.canvas(), box, data, font);
    }

    void operator()(const layout::Repeat& repeat) const
    {
        // A copy, so that the shifted origin does not reach the blocks after this one. Filler rows
        // draw nothing but still use up their step.
        Flow shifted = flow;
        for (size_t index = 0; index < sheet.rows.size(); ++index, shifted.origin.ry() += repeat.step) {
            const RowSpan one = sheet.rows.subspan(index, 1);
            if (!isFiller(*one.front()))
                drawBlocks(job, shifted, repeat.blocks, {{one, one.front(), sheet.rowsBefore + int(index) + 1}, one},
                           font);
        }
    }
};

} // namespace

void flowText(Flow& flow, const FilledText& text, const PrintFont& font, TextAlign align, double indent)
{
    const double height = lineHeight(font);
    const QStringList lines =
        text.unbreakable ? QStringList{text.text} : wrapText(text.text, font, flow.area.width() - indent);
    for (qsizetype done = 0; done < lines.size();) {
        // Asks for two lines while two are left, so a page does not end with just the first line
        // of a longer rest.
        flow.makeRoom(height * std::min<qsizetype>(lines.size() - done, 2));
        const qsizetype fitting = flow.turnPage ? qsizetype(flow.room() / height) : lines.size();
        // At least one line is taken even if none fits, or the loop would not end. Of 10 lines
        // with room for 6, 6 go here and 4 on the next page.
        const qsizetype count = std::clamp<qsizetype>(fitting, 1, lines.size() - done);
        const QRectF box = flow.take(count * height).adjusted(indent, 0, 0, 0);
        // A text in one piece is passed on whole, with its number and unbreakable mark; a portion
        // carries its lines alone.
        flow.canvas().paragraph(box, count == lines.size() ? text : FilledText{lines.mid(done, count).join(u'\n')},
                                font, align);
        done += count;
    }
}

void drawBlocks(Composition& job, Flow& flow, const std::vector<LayoutBlock>& blocks, const Sheet& sheet,
                const PrintFont& font)
{
    const double gap = job.layout.labels ? house::labelGap * job.scale : house::blockGap;
    for (const LayoutBlock& block : blocks) {
        if (!job.values.hold(block.when, sheet.document))
            continue;
        PrintFont own = styled(font, block.look);
        if (block.at) {
            const QRectF place = block.at->translated(flow.origin);
            Flow placed{flow.page, flow.origin, place, place.top(), place.top()};
            std::visit(BlockWriter{job, placed, block, sheet, own}, block.content);
            continue;
        }
        const double before = flow.y;
        // Compared along with y below, since y on a new page could happen to equal start.
        const Page* page = flow.page;
        const double start = flow.y += flow.atTop() ? 0 : gap;
        std::visit(BlockWriter{job, flow, block, sheet, resized(own, job.scale)}, block.content);
        // A block that had nothing to print leaves no gap either.
        if (flow.page == page && flow.y == start)
            flow.y = before;
    }
}

} // namespace kesta
