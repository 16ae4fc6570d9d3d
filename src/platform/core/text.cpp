/*
 * Measures, cuts, pads and trims texts by the bytes they take in Big5 rather than by their UTF-16
 * units. One measure serves them all: big5Width adds it up and cutToWidth spends it. Both paddings
 * and midByWidth end in cutToWidth, so the rule that a surrogate pair stays whole is kept in one
 * place. No state is shared, and the calls need no order.
 */
#include "platform/core/text.h"

#include <algorithm>
#include <array>

namespace kesta {
namespace {

/// Each half of a surrogate pair counts one, so that the pair is as wide as any other character.
int widthOf(QChar unit)
{
    return unit.unicode() < 0x80 || unit.isSurrogate() ? 1 : 2;
}

bool splitsPair(QStringView text, qsizetype at)
{
    return at > 0 && at < text.size() && text[at].isLowSurrogate();
}

} // namespace

QString trimRight(QString text)
{
    qsizetype length = text.size();
    while (length > 0 && text.at(length - 1) == u' ')
        --length;
    text.truncate(length);
    return text;
}

QString trimBlanks(QString text)
{
    qsizetype blanks = 0;
    while (blanks < text.size() && text.at(blanks) == u' ')
        ++blanks;
    return trimRight(blanks == 0 ? std::move(text) : text.sliced(blanks));
}

QString scannedCode(QString text)
{
    // The NULs go first, since one at the end would shield the white space before it from being
    // trimmed.
    return text.remove(QChar::Null).trimmed();
}

bool isBlank(QStringView text)
{
    return std::ranges::all_of(text, [](QChar c) { return c == u' '; });
}

int big5Width(QStringView text)
{
    int width = 0;
    for (const QChar unit : text)
        width += widthOf(unit);
    return width;
}

QString cutToWidth(const QString& text, int width)
{
    // No unit is wider than 2, so a text this short fits without being measured.
    if (text.size() * 2 <= width)
        return text;
    qsizetype length = 0;
    // The unit that takes `width` below 0 is left out: "A中B" cut to 3 leaves 2, then 0, then -1,
    // and gives "A中".
    while (length < text.size() && (width -= widthOf(text[length])) >= 0)
        ++length;
    return text.left(splitsPair(text, length) ? length - 1 : length);
}

QString padRight(const QString& text, int width)
{
    const QString cut = cutToWidth(text, width);
    // A wide character that would straddle the edge is dropped whole and a blank takes its place:
    // "中文" padded to 3 is "中" and one blank.
    return cut + QString(std::max(0, width - big5Width(cut)), u' ');
}

QString padLeft(const QString& text, int width, QChar fill)
{
    const QString cut = cutToWidth(text, width);
    return QString(std::max(0, width - big5Width(cut)), fill) + cut;
}

QString midByWidth(const QString& text, int offset, int width)
{
    qsizetype first = 0;
    int skipped = 0;
    while (first < text.size() && (skipped < offset || splitsPair(text, first)))
        skipped += widthOf(text[first++]);
    // A wide character that the offset falls into is skipped whole, and the bytes skipped too far
    // come off the width: "中AB" from 1 for 2 gives "A".
    return cutToWidth(text.sliced(first), width - std::max(0, skipped - offset));
}

QString fullWidth(QString text)
{
    constexpr int distance = u'Ａ' - u'A';
    for (QChar& character : text) {
        if (character <= u' ')
            character = u'　';
        else if (character <= u'~')
            character = QChar(character.unicode() + distance);
    }
    return text;
}

QString zeroFilled(qint64 number, int digits)
{
    if (number < 0 || digits < 0)
        return QStringLiteral("%1").arg(number, digits, 10, QChar(u'0'));
    // Written digit by digit: every date shown and every number of a code passes here.
    std::array<char16_t, 20> written{};
    auto first = written.end();
    // The digits are written from the end backwards, and the test comes last so that 0 still gives
    // one digit.
    do {
        *--first = char16_t(u'0' + number % 10);
        number /= 10;
    } while (number > 0);
    const qsizetype length = written.end() - first;
    QString filled(std::max<qsizetype>(digits, length), u'0');
    std::copy(first, written.end(), filled.data() + filled.size() - length);
    return filled;
}

} // namespace kesta
