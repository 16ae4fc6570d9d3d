/*
 * Reads finished pages back as plain text and picks pages out of reports. Texts are grouped into
 * lines by height, then joined, page after page. Lines and page ranges point into the pages they
 * came from, which must outlive them, while allPages() makes copies.
 */
#include "platform/report/page.h"

#include "platform/report/text_metrics.h"

#include <algorithm>

namespace kesta {

std::vector<std::vector<const PageText*>> Page::textLines() const
{
    constexpr double sameLine = 1.5;
    const auto middle = [](const PageText* text) { return text->box.top() + lineHeight(text->font) / 2; };

    std::vector<const PageText*> sorted;
    for (const PageText& text : texts)
        sorted.push_back(&text);
    std::ranges::stable_sort(sorted, {}, middle);

    std::vector<std::vector<const PageText*>> lines;
    for (const PageText* text : sorted) {
        // Measured from the line's first text, so small steps cannot add up: middles at 10, 11 and
        // 12 give one line of 10 and 11 and another of 12.
        if (lines.empty() || middle(text) - middle(lines.back().front()) > sameLine)
            lines.emplace_back();
        lines.back().push_back(text);
    }
    for (auto& line : lines)
        std::ranges::stable_sort(line, {}, [](const PageText* text) { return text->box.left(); });
    return lines;
}

QString Page::text() const
{
    QString all;
    for (const auto& line : textLines()) {
        for (const PageText* text : line)
            all += text->text + (text == line.back() ? u'\n' : u' ');
    }
    return all;
}

QString Report::text() const
{
    QString all;
    for (const Page& page : pages)
        all += page.text();
    return all;
}

Pages Report::range(int first, int last) const
{
    if (first <= 0 || last <= 0)
        return pages;
    // Either order will do: 3 and 2 give begin 1 and end 3, which is pages 2 and 3. A range wholly
    // past the last page comes out empty.
    const size_t begin = std::min<size_t>(std::min(first, last) - 1, pages.size());
    const size_t end = std::min<size_t>(std::max(first, last), pages.size());
    return Pages(pages).subspan(begin, end - begin);
}

std::vector<Page> allPages(std::span<const Report> reports)
{
    std::vector<Page> pages;
    for (const Report& report : reports)
        pages.insert(pages.end(), report.pages.begin(), report.pages.end());
    return pages;
}

Error noPagesInRange()
{
    return Error("所選的頁數範圍內沒有任何頁面");
}

} // namespace kesta
