/*
 * Works out how a table's columns share the width of the page. Each column that is shown is
 * measured over the table's rows in ASCII characters, then the type is made smaller until the
 * least widths fit, then the room is divided and turned into millimetres. Counting in characters
 * is what lets the type change without reading the rows again. The list of needs and the plan's
 * columns grow together, so one index serves both.
 */
#include "platform/report/composition.h"

#include "platform/core/text.h"
#include "platform/report/barcode.h"
#include "platform/report/text_metrics.h"

#include <algorithm>
#include <numeric>

namespace kesta {

namespace {

/// Texts up to this many characters are codes, names and telephone numbers, which read badly on two lines.
constexpr double shortText = 14;
/// One long remark should not crowd all the other columns: beyond this it only gets a share of the spare room.
constexpr double longText = 48;

/// What a column's contents ask for, in ASCII characters.
struct Need {
    // A given field width replaces what the contents ask for. `least` must not exceed `wanted`,
    // because share() clamps between the two.
    double wanted = 0;
    double least = 0;
    bool figures = false;
    bool wraps = false;
};

// Text without a line break is measured whole, which spares the split; otherwise the longest line
// counts.
double widestLine(const QString& text)
{
    if (!text.contains(u'\n'))
        return big5Width(text);
    int widest = 0;
    for (const QStringView line : QStringView(text).split(u'\n'))
        widest = std::max(widest, big5Width(line));
    return widest;
}

Need measure(Composition& job, const LayoutField& field, RowSpan rows, const PrintFont& font)
{
    // A total or a numeric format marks the column as figures before any row is read; a cell that
    // fills to a number does so later.
    const Placeholder* sole = field.value.sole();
    Need need{.figures = !field.total.isEmpty() || (sole && sole->format.isNumeric())};
    double contents = widestLine(job.values.text(field.total, rows));
    // One unbreakable cell is enough to stop the whole column from wrapping.
    bool unbreakable = need.figures;
    for (size_t index = 0; index < rows.size() && !field.picture; ++index) {
        const FilledText cell = job.values.fill(field.value, {rows.subspan(index, 1), rows[index], int(index) + 1});
        contents = std::max(contents, field.barcode ? barcodeWidth(cell.text, *field.barcode) / characterWidth(font)
                                                    : widestLine(cell.text));
        need.figures |= cell.number.has_value();
        unbreakable |= cell.unbreakable;
    }
    if (field.picture)
        contents = house::cellPictureHeight / characterWidth(font);

    // A long head takes two lines before it squeezes the data.
    const double head = widestLine(job.values.text(field.caption, rows));
    // Half the head, rounded up to an even number of characters. A head of 10 gives 2 * ceil(2.5)
    // = 6, while one of 4 or less stays whole.
    const double foldedHead = head <= 4 ? head : 2 * std::ceil(head / 4);
    need.wraps = !unbreakable && !field.barcode && !field.picture;
    need.wanted =
        field.width ? field.width : std::max({need.wraps ? std::min(contents, longText) : contents, head, 2.0});
    // A column that wraps may shrink to 14 characters, one that doesn't keeps its full contents,
    // and neither goes below the folded head unless `wanted` is smaller still.
    need.least = std::min(need.wanted, std::max(need.wraps ? std::min(contents, shortText) : contents, foldedHead));
    if (field.width && !need.wraps)
        need.least = need.wanted;
    return need;
}

// `part` may be a member pointer or a function, so one sum serves `wanted`, `least` and a trial
// level.
double sumOf(const std::vector<Need>& needs, const std::function<double(const Need&)>& part)
{
    return std::accumulate(needs.begin(), needs.end(), 0.0,
                           [&](double sum, const Need& need) { return sum + part(need); });
}

/// The width of each column, in characters, so that together they fill `room`.
std::vector<double> share(const std::vector<Need>& needs, double room)
{
    // With wanted widths of 10 and 30 in a room of 60, the spare 20 makes them 10 + 20 * (0.25 +
    // 0.5) / 2 = 17.5 and 42.5, which fill the room.
    const double wanted = sumOf(needs, &Need::wanted);
    std::vector<double> widths;
    if (wanted <= room) {
        // Spare room goes half evenly and half to the columns that hold most.
        for (const Need& need : needs)
            widths.push_back(need.wanted + (room - wanted) * (need.wanted / wanted + 1.0 / needs.size()) / 2);
        return widths;
    }
    // Otherwise the widest columns give way first: find the level that all are cut down to.
    const auto at = [](double level) {
        // Columns narrower than the level keep what they want. Wants of 10, 50 and 40 in a room of
        // 60 meet at level 25, as 10, 25 and 25.
        return [level](const Need& need) { return std::clamp(level, need.least, need.wanted); };
    };
    constexpr int halvings = 30;
    double low = 0;
    double high = room;
    for (int step = 0; step < halvings; ++step)
        (sumOf(needs, at((low + high) / 2)) > room ? high : low) = (low + high) / 2;
    // If even the least widths are too much, `low` stays at 0 and the factor shrinks them all in
    // proportion. Otherwise it only makes up the small remainder of the halving.
    const double factor = room / std::max(sumOf(needs, at(low)), 1.0);
    for (const Need& need : needs)
        widths.push_back(at(low)(need) * factor);
    return widths;
}

} // namespace

ColumnPlan planColumns(Composition& job, const layout::Table& table, const PrintFont& font, double width)
{
    constexpr double smallestType = 6;
    constexpr double typeStep = 0.25;
    constexpr double widestGutter = 4;

    // All the job's rows are measured, not those of one page, so the widths don't depend on where
    // pages break.
    const auto rows = job.values.matching(job.allRows, table.where);
    ColumnPlan plan{.font = font};
    std::vector<Need> needs;
    for (const LayoutField& field : table.columns) {
        // A column stays if its condition holds for the rows taken together or for at least one of
        // them.
        const bool shown = job.values.hold(field.when, RowSpan(rows)) || !job.values.matching(rows, field.when).empty();
        if (shown && field.below) {
            plan.below.push_back(&field);
        } else if (shown) {
            // Fields set below the row get no need, which keeps `needs` in step with
            // `plan.columns`.
            const Need& need = needs.emplace_back(measure(job, field, rows, font));
            const TextAlign usual = field.picture || field.barcode ? TextAlign::Center
                                    : need.figures                 ? TextAlign::Right
                                                                   : TextAlign::Left;
            plan.columns.push_back({&field, 0, 0, field.look.align.value_or(usual), need.wraps});
        }
    }

    // Both sides of a cell together. Padding takes at most a quarter of the width: 20 columns on
    // 100 mm get 1.25 each instead of 2.8.
    const double padding = std::min(2 * house::cellPadding, width / 4 / std::max<size_t>(needs.size(), 1));
    const double forText = width - padding * needs.size();
    while (plan.font.size > smallestType && sumOf(needs, &Need::least) * characterWidth(plan.font) > forText)
        plan.font.size -= typeStep;
    plan.padding = padding / 2;

    const auto widths = share(needs, forText / characterWidth(plan.font));
    double left = 0;
    for (size_t index = 0; index < widths.size(); ++index) {
        // The text widths add up to `forText` and the padding restores the rest, so the last
        // column ends at `width`.
        plan.columns[index].left = left;
        plan.columns[index].width = widths[index] * characterWidth(plan.font) + padding;
        left += plan.columns[index].width;
        // The gutter comes out of the column's own spare width, so a column squeezed to its wanted
        // width or less has none.
        if (plan.columns[index].align == TextAlign::Right && index + 1 < widths.size() &&
            plan.columns[index + 1].align == TextAlign::Left)
            plan.columns[index].gutter =
                std::clamp((widths[index] - needs[index].wanted) * characterWidth(plan.font), 0.0, widestGutter);
    }
    return plan;
}

} // namespace kesta
