/*
 * Measures text by counting half-em units and breaks it into lines. `wrapText` turns a width into
 * a number of units and cuts paragraphs with `firstLineLength`; `linesOf` and `lineBox` apply this
 * to texts on a page.
 */
#include "platform/report/text_metrics.h"

#include "platform/core/text.h"

#include <algorithm>

namespace kesta {

namespace {

bool isWordCharacter(QChar character)
{
    return character.unicode() < 0x80 && character != u' ';
}

bool mayBreakBetween(QChar before, QChar after)
{
    static const QString closing = "，。、；：！？）」』》,.;:!?)";
    static const QString opening = "（「『《(";
    return !(isWordCharacter(before) && isWordCharacter(after)) && !closing.contains(after) &&
           !opening.contains(before);
}

/// How many code units of the paragraph go on its first line; at least one character.
qsizetype firstLineLength(QStringView paragraph, int room)
{
    qsizetype end = 0;
    qsizetype lastBreak = 0;
    // With room for 10, "total 12345" overflows at its last digit and is cut after the space, at
    // 6. A word without a break is cut where the room ends.
    for (int used = 0; end < paragraph.size();) {
        const qsizetype units = paragraph[end].isHighSurrogate() && end + 1 < paragraph.size() ? 2 : 1;
        if (end > 0 && mayBreakBetween(paragraph[end - 1], paragraph[end]))
            lastBreak = end;
        used += big5Width(paragraph.mid(end, units));
        if (used > room && end > 0)
            return lastBreak > 0 ? lastBreak : end;
        end += units;
    }
    return end;
}

} // namespace

double lineHeight(const PrintFont& font)
{
    // At 12 points a line is 4.233 × 1.35 = 5.715 mm high.
    constexpr double leading = 1.35;
    return font.size * millimetresPerPoint * leading;
}

double characterWidth(const PrintFont& font)
{
    return font.size * millimetresPerPoint / 2;
}

double textWidth(QStringView line, const PrintFont& font)
{
    return big5Width(line) * characterWidth(font);
}

QStringList wrapText(const QString& text, const PrintFont& font, double width)
{
    constexpr double roundingSlack = 0.01;
    constexpr double longestLine = 10'000;
    // The slack keeps a width of exactly 20 characters from being rounded down to 19.
    const int room = int(std::clamp(width / characterWidth(font) + roundingSlack, 1.0, longestLine));
    if (!text.contains(u'\n') && big5Width(text) <= room)
        return {text};

    QStringList lines;
    for (QStringView rest : QStringView(text).split(u'\n')) {
        // Runs at least once, so an empty paragraph still gives an empty line. Spaces are dropped
        // after a break, but kept at the start of a paragraph.
        do {
            const qsizetype length = firstLineLength(rest, room);
            lines << trimRight(rest.left(length).toString());
            rest = rest.mid(length);
            while (rest.startsWith(u' '))
                rest = rest.mid(1);
        } while (!rest.isEmpty());
    }
    return lines;
}

QStringList linesOf(const PageText& text)
{
    return text.wraps ? wrapText(text.text, text.font, text.box.width()) : QStringList{text.text};
}

QRectF lineBox(const PageText& text, const QString& line, int index)
{
    // Capped at the box, so `spare` is not negative. A line of 30 in a box of 40 leaves 10:
    // centred it moves by 5, to the right by 10.
    const double width = std::min(textWidth(line, text.font), text.box.width());
    const double spare = text.box.width() - width;
    const double indent = text.align == TextAlign::Left ? 0 : text.align == TextAlign::Center ? spare / 2 : spare;
    const double height = lineHeight(text.font);
    return {text.box.left() + indent, text.box.top() + index * height, width, height};
}

} // namespace kesta
