/*
 * Draws what surrounds the body of a page: the company and title, the criteria with print date and
 * page number, and the footer. The top parts move `flow.y` down as they are drawn, and the footer
 * raises the bottom of the flow's area, so the body gets what remains between. Because of this the
 * headings must be drawn on a page before its blocks. Texts about the site are small templates
 * filled without rows, so they come from the variables.
 */
#include "platform/report/composition.h"

#include "platform/report/text_metrics.h"

namespace kesta {

namespace {

constexpr double companySize = 16;
constexpr double titleSize = 14;
constexpr double noteSize = 8.5;
/// Headings are scaled down on paper narrower than this.
constexpr double fullWidth = 150;

// Returns nothing if the condition fails or all the values are blank, so the criterion disappears
// from the heading. A criterion without value templates is its caption alone.
QString criterionText(JobValues& values, const LayoutCriterion& criterion, const RowScope& scope)
{
    if (!values.hold(criterion.when, scope))
        return {};
    const QString caption = values.text(criterion.caption, scope);
    QStringList ends;
    for (const TextTemplate& value : criterion.values)
        ends << values.text(value, scope).trimmed();
    if (ends.isEmpty())
        return caption;
    // A range open at one end keeps its mark: only an upper end prints as "～ 10", only a lower one
    // as "1 ～".
    return ends.join(QString()).isEmpty() ? QString() : caption + "：" + ends.join(" ～ ").trimmed();
}

/// The criteria side by side, as many to a line as fit.
QStringList criteriaLines(Composition& job, const RowScope& scope, const PrintFont& font, double width)
{
    // A criterion that doesn't fit behind the last line starts a new one and is wrapped if it is
    // too long by itself. The next criterion may then join the last of those wrapped lines.
    const QString gap = "　　";
    QStringList lines;
    for (const LayoutCriterion& criterion : job.layout.criteria) {
        const QString text = criterionText(job.values, criterion, scope);
        if (text.isEmpty())
            continue;
        if (!lines.isEmpty() && textWidth(QString(lines.last() + gap + text), font) <= width)
            lines.last() += gap + text;
        else
            lines << wrapText(text, font, width);
    }
    return lines;
}

// An empty text takes no height, so what follows moves up.
void centredLine(Flow& flow, const QString& text, const PrintFont& font)
{
    if (!text.isEmpty())
        flow.canvas().line(flow.take(lineHeight(font)), {text}, font, TextAlign::Center);
}

// The empty span leaves names nothing but the variables to come from.
QString siteText(JobValues& values, const QString& text)
{
    return values.text(TextTemplate::parse(text), RowSpan());
}

QString contactLine(JobValues& values)
{
    QStringList parts;
    // Parts without a value are dropped together with their captions.
    for (const auto& [caption, name] : {std::pair{"", "{_xaddress}"}, {"電話：", "{_xtel}"}, {"傳真：", "{_xfax}"}}) {
        if (const QString text = siteText(values, name); !text.isEmpty())
            parts << caption + text;
    }
    return parts.join("　");
}

void drawTitle(Composition& job, Flow& flow, const RowScope& document, double scale)
{
    const ReportLayout& layout = job.layout;
    // A company text in the layout replaces the site's own title; on a slip it also suppresses the
    // contact line below, which belongs to the site.
    centredLine(flow, layout.company ? job.values.text(*layout.company, document) : siteText(job.values, "{_xtitle}"),
                {companySize * scale, Typeface::Kai, true});
    if (layout.style == LayoutStyle::Slip && !layout.company)
        centredLine(flow, contactLine(job.values), {noteSize * scale});
    flow.y += house::slipRowPadding;
    centredLine(flow, job.values.text(layout.title, document), {titleSize * scale, Typeface::Kai, true});
}

/// The criteria on the left; the print date and the page number on the right, level with their last lines.
void drawParticulars(Composition& job, Flow& flow, const RowScope& document, const PrintFont& font)
{
    const QStringList right{siteText(job.values, "列印日期：{_xtoday}"),
                            siteText(job.values, "頁次：{page()} / {pages()}")};
    // Sized by the print date and held to half the page, so the criteria keep some width on narrow
    // paper.
    const double rightWidth = std::min(textWidth(right[0], font) + house::blockGap, flow.area.width() / 2);
    const QStringList left = criteriaLines(job, document, font, flow.area.width() - rightWidth - house::blockGap);
    const double height = lineHeight(font);
    // The print date shares the title's line, which is mostly empty at its ends.
    const bool titleLeavesRoom =
        textWidth(job.values.text(job.layout.title, document), {titleSize}) + 2 * rightWidth < flow.area.width();
    // The flow moves past the block before anything is drawn, since the lines are placed backwards
    // from its end. When only one line is reserved, the print date, second from the end, lands
    // level with the title.
    flow.y += std::max<qsizetype>(left.size(), titleLeavesRoom ? 1 : 2) * height;

    // 1 is the last line. With three lines of criteria, the print date stands beside the second
    // and the page number beside the third.
    const auto lineFromEnd = [&](qsizetype back) {
        return QRectF(flow.area.left(), flow.y - back * height, flow.area.width(), height);
    };
    for (qsizetype index = 0; index < left.size(); ++index)
        flow.canvas().line(lineFromEnd(left.size() - index).adjusted(0, 0, -rightWidth, 0), {left[index]}, font);
    for (qsizetype index = 0; index < right.size(); ++index) {
        flow.canvas().line(lineFromEnd(right.size() - index).adjusted(flow.area.width() - rightWidth, 0, 0, 0),
                           {right[index], {}, true}, font, TextAlign::Right);
    }
    flow.y += house::slipRowPadding;
}

// The footer is set against the bottom edge, so its wrapped height must be known first.
void drawFooter(Composition& job, Flow& flow, const RowScope& document, const PrintFont& font)
{
    const QString footer = job.values.text(job.layout.footer, document);
    if (footer.isEmpty())
        return;
    const double height = wrapText(footer, font, flow.area.width()).size() * lineHeight(font);
    const QRectF box(flow.area.left(), flow.area.bottom() - height, flow.area.width(), height);
    Canvas(*flow.page, true).paragraph(box, {footer}, font);
    // Body blocks see the shorter area. The bottom never rises above the top, even when the footer
    // fills the page.
    flow.area.setBottom(std::max(box.top() - house::cellPadding, flow.area.top()));
}

} // namespace

void drawHeadings(Composition& job, Flow& flow, const RowScope& document, const PrintFont& font)
{
    constexpr double smallestScale = 0.7;
    // A flow 120 mm wide gives 0.8; one of 100 would give 0.67 and is held at 0.7.
    const double scale = std::clamp(flow.area.width() / fullWidth, smallestScale, 1.0);
    // Notes never print larger than the body's type.
    const PrintFont small{std::min(noteSize, font.size)};
    // Without a title in the layout, the company, criteria, date and page number are left out too;
    // the footer still prints.
    if (!job.layout.title.isEmpty()) {
        drawTitle(job, flow, document, scale);
        drawParticulars(job, flow, document, small);
    }
    drawFooter(job, flow, document, small);
}

} // namespace kesta
