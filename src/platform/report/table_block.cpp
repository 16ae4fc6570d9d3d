/*
 * Draws one table of a layout into a flow: column heads, nested groups with headings and
 * subtotals, rows with notes, and a grand total. `drawTable` finds or makes the column plan and
 * hands it to a `TableWriter`, whose `write` recurses through `level` down to single rows. The
 * flow holds the place on the page, and while the table is being written it also holds a callback
 * that repeats the heads after a page turn. That callback changes the writer's state, so the order
 * of making room, blanking repeats and drawing matters.
 */
#include "platform/report/composition.h"

#include "platform/report/barcode.h"
#include "platform/report/text_metrics.h"

#include <algorithm>

namespace kesta {

namespace {

using Slot = ColumnPlan::Slot;
using Cells = std::vector<FilledText>;

class TableWriter {
public:
    TableWriter(Composition& job, Flow& flow, const layout::Table& table, const ColumnPlan& plan, const Sheet& sheet)
        : job_(job), flow_(flow), table_(table), plan_(plan), sheet_(sheet), number_(sheet.rowsBefore),
          grid_(table.grid.value_or(job.layout.style == LayoutStyle::Slip)), padding_(job.rowPadding())
    {
    }

    void write()
    {
        const auto rows = job_.values.matching(sheet_.rows, table_.where);
        // Room for three single rows, so that the heads do not stand alone at the foot of a page.
        // This may turn the page, so `atTop` is asked afterwards, and before `heads` moves the
        // place.
        flow_.makeRoom(3 * heightOf(1));
        const bool opensPage = flow_.atTop();
        heads();
        if (opensPage)
            flow_.top = flow_.y;
        // Set after the first heads are drawn, and put back below because it captures `this`,
        // which does not outlive the call in `drawTable`. The grand total still runs under it, so
        // heads also precede a total that moves to a new page.
        const auto outer = std::exchange(flow_.continueTable, [this] { continueOnNewPage(); });
        level(rows, 0);
        // Blank rows fill the table up to its fixed size: 7 rows with `fixedRows` 10 get three.
        // With more rows than that, none are added.
        for (int place = int(rows.size()); place < sheet_.fixedRows; ++place)
            cellRow(Cells(plan_.columns.size()));
        grandTotal();
        flow_.continueTable = outer;
        rule(flow_.y, grid_ ? house::gridRule : house::strongRule);
    }

private:
    double heightOf(qsizetype lines) const { return lines * lineHeight(plan_.font) + 2 * padding_; }

    QRectF inside(const QRectF& box) const { return box.adjusted(plan_.padding, padding_, -plan_.padding, -padding_); }

    double gutterOf(const Slot& slot) const { return grid_ ? 0 : slot.gutter; }

    QRectF cellBox(const QRectF& row, const Slot& slot) const
    {
        return inside({row.left() + slot.left, row.top(), slot.width - gutterOf(slot), row.height()});
    }

    // The width must stay equal to that of `cellBox`, or the lines counted for a row's height
    // would differ from the lines drawn in it.
    QStringList wrapped(const QString& text, const Slot& slot) const
    {
        return wrapText(text, plan_.font, slot.width - gutterOf(slot) - 2 * plan_.padding);
    }

    void rule(double y, house::Stroke stroke) const
    {
        flow_.canvas().rule({flow_.area.left(), y}, {flow_.area.right(), y}, stroke);
    }

    /// The lines around a row, with dividers before the columns from `firstDivided` on.
    void border(const QRectF& row, size_t firstDivided) const
    {
        if (!grid_)
            return;
        Canvas canvas = flow_.canvas();
        canvas.frame(row, house::gridRule);
        // Starts at 1 at the least, since the frame already draws the left edge of column 0.
        // Passing the number of columns gives a frame without dividers.
        for (size_t index = std::max<size_t>(firstDivided, 1); index < plan_.columns.size(); ++index) {
            const double x = row.left() + plan_.columns[index].left;
            canvas.rule({x, row.top()}, {x, row.bottom()}, house::gridRule);
        }
    }

    void heads()
    {
        Cells captions;
        qsizetype lines = 1;
        for (const Slot& slot : plan_.columns) {
            captions.push_back({job_.values.text(slot.field->caption, sheet_.document)});
            lines = std::max(lines, wrapped(captions.back().text, slot).size());
        }
        const QRectF row = flow_.take(heightOf(lines) + padding_);
        flow_.canvas().fill(row, house::shade);
        for (size_t index = 0; index < captions.size(); ++index) {
            const Slot& slot = plan_.columns[index];
            // The height left over in this cell, half of which goes above the caption to centre
            // it. With 3 lines in the row and 1 in the caption it is two line heights and one
            // padding, so the caption moves down by one line and half a padding.
            const double drop =
                (lines - wrapped(captions[index].text, slot).size()) * lineHeight(plan_.font) + padding_;
            flow_.canvas().cells().paragraph(cellBox(row, slot).adjusted(0, drop / 2, 0, 0), captions[index],
                                             emphasised(plan_.font), slot.align);
        }
        border(row, 0);
        if (!grid_) {
            rule(row.top(), house::strongRule);
            rule(row.bottom(), house::rule);
        }
        // The first row under new heads has nothing to be compared with, so its `once` columns are
        // printed in full.
        previous_.clear();
    }

    void continueOnNewPage()
    {
        heads();
        for (const QString& heading : openHeadings_) {
            // Deeply nested headings could use up the new page, so they are repeated only while
            // more than half of its height is free.
            if (flow_.room() > flow_.area.height() / 2)
                headingRow(heading + "（續）");
        }
    }

    void headingRow(const QString& text)
    {
        const PrintFont font = emphasised(plan_.font);
        const QRectF row = flow_.take(heightOf(wrapText(text, font, flow_.area.width() - 2 * plan_.padding).size()));
        // The shade starts below the top edge by the width of a rule, which leaves the line above
        // the row visible.
        flow_.canvas().fill(row.adjusted(0, house::rule.width, 0, 0), house::paleShade);
        flow_.canvas().paragraph(inside(row), {text}, font);
        border(row, plan_.columns.size());
    }

    // Walks the groups from the outside in, one depth for each entry of `table_.groups`. Past the
    // last one it prints the single rows, or nothing where the table shows no details.
    void level(RowSpan rows, size_t depth)
    {
        if (depth == table_.groups.size()) {
            for (size_t index = 0; index < rows.size() && table_.details; ++index)
                detail(rows.subspan(index, 1), index + 1 == rows.size());
            return;
        }
        const LayoutGroup& group = table_.groups[depth];
        for (const RowSpan run : job_.values.runs(rows, group.keys)) {
            // The first run begins where its parent's rows begin and stays on the page, so nested
            // groups that both ask for a new page do not turn it twice.
            if (group.newPage && run.data() != rows.data())
                flow_.breakPage();
            previous_.clear();
            if (!table_.details && depth + 1 == table_.groups.size())
                summary(run);
            else
                wholeGroup(group, run, depth);
        }
    }

    void wholeGroup(const LayoutGroup& group, RowSpan rows, size_t depth)
    {
        static const TextTemplate subtotal = TextTemplate::parse("小計");
        const QString heading = job_.values.text(group.heading, rows);
        if (!heading.isEmpty()) {
            // Reserves a row for this heading, one for each group nested inside it, and two more.
            // At depth 0 of 2 groups that makes four rows.
            flow_.makeRoom(heightOf(1) * (table_.groups.size() - depth + 2));
            headingRow(heading);
            // Listed after it is drawn, so a page turned to make room for it does not also print
            // it as continued. It is removed after the subtotal, so a subtotal that moves to a new
            // page still has its heading above it.
            openHeadings_ << heading;
        }
        level(rows, depth + 1);
        // A total set in the layout decides by itself, and an empty one suppresses the row. Where
        // none is set, the row appears if any column has a total.
        if (group.total ? !group.total->isEmpty() : hasTotals())
            totalRow(job_.values.text(group.total.value_or(subtotal), rows), rows, false);
        if (!heading.isEmpty())
            openHeadings_.removeLast();
    }

    /// One row for a whole group: its totals, and its first row for the other columns.
    void summary(RowSpan rows)
    {
        const RowScope scope(rows, rows.front(), ++number_);
        Cells cells;
        for (const Slot& slot : plan_.columns)
            cells.push_back(
                job_.values.fill(slot.field->total.isEmpty() ? slot.field->value : slot.field->total, scope));
        cellRow(cells);
    }

    void detail(RowSpan one, bool closesGroup)
    {
        // Counted before the test for fillers, so blank rows count here although they take no
        // number.
        job_.countRow();
        Cells cells(plan_.columns.size());
        if (isFiller(*one.front())) {
            cellRow(cells);
            return;
        }
        const RowScope scope(one, one.front(), ++number_);
        for (size_t index = 0; index < cells.size(); ++index) {
            const LayoutField& field = *plan_.columns[index].field;
            if (job_.values.hold(field.when, scope))
                cells[index] = job_.values.fill(field.value, scope);
        }
        // A total never stands alone at the top of a page.
        const double following = closesGroup && !sheet_.fixedRows ? heightOf(1) * (table_.groups.size() + 1) : 0;
        // The last row of a group keeps space for one total per group level and the grand total:
        // with 2 groups, three rows. Room is made before `withoutRepeats` runs, because a page
        // turn clears `previous_`; the other way round, the first row of a new page would have
        // blank cells.
        flow_.makeRoom(rowHeight(cells) + following);
        cellRow(withoutRepeats(cells), notesOf(scope));
    }

    /// Blanks the `once` columns as far as they say what the row above said.
    Cells withoutRepeats(Cells cells)
    {
        // The full cells are remembered, not the blanked ones, so a third equal row still finds
        // its match. After a clear, `above` is empty and nothing is blanked.
        const Cells above = std::exchange(previous_, cells);
        for (size_t index = 0; index < above.size(); ++index) {
            if (!plan_.columns[index].field->once)
                continue;
            // The first `once` column that differs ends the blanking. After "North, Main" the row
            // "South, Main" prints both, since the same street name now belongs to another town.
            if (cells[index].text != above[index].text)
                break;
            cells[index] = {};
        }
        return cells;
    }

    QStringList notesOf(const RowScope& scope) const
    {
        QStringList notes;
        for (const LayoutField* field : plan_.below) {
            const QString text = job_.values.text(field->value, scope);
            const QString caption = job_.values.text(field->caption, scope);
            if (!text.isEmpty() && job_.values.hold(field->when, scope))
                notes << (caption.isEmpty() ? text : caption + "：" + text);
        }
        return notes;
    }

    // A table with fixed rows keeps one height for its rows, whatever their texts, so nothing
    // wraps there.
    bool wraps(const Slot& slot) const { return slot.wraps && !sheet_.fixedRows; }

    double rowHeight(const Cells& cells) const
    {
        // The tallest cell decides. A field's `lines` is a minimum: with 3 set, a text of one line
        // still takes three, and one of five takes five.
        double height = heightOf(1);
        for (size_t index = 0; index < cells.size(); ++index) {
            const Slot& slot = plan_.columns[index];
            if (slot.field->picture || slot.field->barcode)
                height = std::max(height, (slot.field->picture ? house::cellPictureHeight : house::barcodeHeight) +
                                              2 * padding_);
            else
                height = std::max(
                    height, heightOf(std::max<qsizetype>(slot.field->lines,
                                                         wraps(slot) ? wrapped(cells[index].text, slot).size() : 1)));
        }
        return height;
    }

    /// Leaves in `cells` what fits on this page of a row taller than a page, and returns the rest, if any.
    std::optional<Cells> splitOff(Cells& cells) const
    {
        // Rounded down, but at least 1, so that each split moves some text on and the loop in
        // `cellRow` comes to an end.
        const auto fitting = std::max<qsizetype>(qsizetype((flow_.room() - 2 * padding_) / lineHeight(plan_.font)), 1);
        std::optional<Cells> rest;
        for (size_t index = 0; index < cells.size(); ++index) {
            const QStringList lines = wrapped(cells[index].text, plan_.columns[index]);
            if (!wraps(plan_.columns[index]) || lines.size() <= fitting)
                continue;
            if (!rest)
                rest.emplace(cells.size());
            // With 5 lines fitting, a text of 12 leaves 5 here and passes on 7. Joining at line
            // ends keeps the breaks already found, as each piece fits the column when it is
            // wrapped again. Cells that are not split stay whole on this page and are blank in the
            // rest.
            cells[index] = {lines.first(fitting).join(u'\n')};
            (*rest)[index] = {lines.sliced(fitting).join(u'\n')};
        }
        return rest;
    }

    void cellRow(Cells cells, const QStringList& notes = {})
    {
        double height = rowHeight(cells);
        // Tries a fresh page first; a row is split only if it is still too tall after that.
        flow_.makeRoom(height);
        while (flow_.turnPage && height > flow_.room()) {
            const auto rest = splitOff(cells);
            // Nothing to divide, as when a picture or a minimum of lines makes the height. The row
            // is then drawn whole, even beyond the room.
            if (!rest)
                break;
            drawCells(cells, rowHeight(cells));
            flow_.breakPage();
            cells = *rest;
            height = rowHeight(cells);
        }
        drawCells(cells, height);
        for (const QString& note : notes)
            noteRow(note);
        // Comes after the notes, so that the line closes the row together with them.
        if (!grid_)
            rule(flow_.y, house::hairline);
    }

    void drawCells(const Cells& cells, double height)
    {
        const QRectF row = flow_.take(height);
        Canvas canvas = flow_.canvas().cells();
        for (size_t index = 0; index < cells.size(); ++index) {
            const Slot& slot = plan_.columns[index];
            const QRectF box = cellBox(row, slot);
            const PrintFont font = styled(plan_.font, slot.field->look);
            if (slot.field->picture)
                canvas.picture(box, job_.values.picture(cells[index].text, box.size()), slot.align);
            else if (slot.field->barcode)
                drawBarcode(canvas, box, cells[index].text, *slot.field->barcode, slot.align, font);
            else if (wraps(slot))
                canvas.paragraph(box, cells[index], font, slot.align);
            else
                canvas.line(box, cells[index], font, slot.align);
        }
        border(row, 0);
    }

    void noteRow(const QString& note)
    {
        // Without a grid, notes line up with the second column, but by no more than a quarter of
        // the width: on 200 mm with that column at 60, the indent is 50 and the padding.
        const double indent =
            plan_.padding +
            (plan_.columns.size() > 1 && !grid_ ? std::min(plan_.columns[1].left, flow_.area.width() / 4) : 0);
        const Page* page = flow_.page;
        const double top = flow_.y;
        flow_.y += grid_ ? padding_ : 0;
        flowText(flow_, {note}, plan_.font, TextAlign::Left, indent);
        flow_.y += padding_;
        // If the text ran on to another page, the frame covers the part there, from `flow_.top`.
        // The old page pointer is only compared, and the test on `y` also catches a new page at
        // the same address.
        const double from = flow_.page == page && flow_.y > top ? top : flow_.top;
        border({flow_.area.left(), from, flow_.area.width(), flow_.y - from}, plan_.columns.size());
    }

    static bool isTotalled(const Slot& slot) { return !slot.field->total.isEmpty(); }
    bool hasTotals() const { return std::ranges::any_of(plan_.columns, isTotalled); }

    void grandTotal()
    {
        static const TextTemplate ofList = TextTemplate::parse("總計：共 {count():0} 筆");
        static const TextTemplate ofSummary = TextTemplate::parse("總計");
        static const TextTemplate ofSlip = TextTemplate::parse("合計");
        const bool isList = job_.layout.style == LayoutStyle::List;
        // Without a total in the layout, a list that shows its rows still gets a line with their
        // count, even if no column is totalled.
        if (table_.total ? table_.total->isEmpty() : !hasTotals() && !(isList && table_.details))
            return;
        // Taken from the whole document and not from this sheet, so the last page sums up the
        // earlier ones as well.
        const auto rows = job_.values.matching(sheet_.document.rows, table_.where);
        const TextTemplate& usual = !isList ? ofSlip : table_.details ? ofList : ofSummary;
        if (job_.values.lastPage)
            totalRow(job_.values.text(table_.total.value_or(usual), RowSpan(rows)), RowSpan(rows), true);
        else
            totalRow("（續下頁）", {}, true);
    }

    void totalRow(const QString& caption, std::optional<RowSpan> rows, bool grand)
    {
        // The caption may use the space left of the first totalled column. Without such a column,
        // `first` is the number of columns and the caption gets the full width.
        const size_t first = std::ranges::find_if(plan_.columns, isTotalled) - plan_.columns.begin();
        const double captionWidth = first < plan_.columns.size() ? plan_.columns[first].left : flow_.area.width();
        const PrintFont font = emphasised(plan_.font);
        // A caption with no room before the figures stands on a line of its own.
        const bool ownLine = textWidth(caption, font) > 1.5 * (captionWidth - 2 * plan_.padding);
        const double height = heightOf(ownLine ? 2 : 1) + (grand ? padding_ : 0);
        flow_.makeRoom(height);
        const QRectF row = flow_.take(height);
        Canvas canvas = flow_.canvas();
        if (grand)
            canvas.fill(row, house::shade);
        QRectF line = row.translated(0, grand ? padding_ / 2 : 0);
        canvas.line(inside({line.topLeft(), QSizeF(ownLine ? line.width() : captionWidth, heightOf(1))}),
                    {caption, {}, true}, font, hasTotals() && !ownLine ? TextAlign::Right : TextAlign::Left);
        line.translate(0, ownLine ? lineHeight(font) : 0);
        // Without rows the loop runs over nothing, so `*rows` is not touched and the row carries
        // its caption alone.
        for (const Slot& slot : rows ? std::span(plan_.columns) : std::span<const Slot>())
            canvas.cells().line(cellBox(line, slot), job_.values.fill(slot.field->total, *rows), font, slot.align);
        border(row, ownLine ? plan_.columns.size() : first);
        if (!grid_) {
            rule(row.top(), grand ? house::rule : house::gridRule);
            rule(row.bottom(), house::gridRule);
        }
    }

    Composition& job_;
    Flow& flow_;
    const layout::Table& table_;
    const ColumnPlan& plan_;
    const Sheet& sheet_;
    // Raised before use, so numbering goes on from earlier sheets: with 20 rows before, the first
    // is 21.
    int number_;
    const bool grid_;
    const double padding_;
    Cells previous_;
    QStringList openHeadings_;
};

} // namespace

void drawTable(Composition& job, Flow& flow, const layout::Table& table, const Sheet& sheet, const PrintFont& font)
{
    // Planned once for a table and type size, then reused. The key is the table's address, so the
    // layout must stay in place while the job lives.
    const std::pair key(&table, font.size);
    if (!job.plans.contains(key))
        job.plans.emplace(key, planColumns(job, table, font, flow.area.width()));
    TableWriter(job, flow, table, job.plans.at(key), sheet).write();
}

} // namespace kesta
