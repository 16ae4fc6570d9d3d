#pragma once

// The print fonts are of fixed pitch, half an em for ASCII and a whole one for the rest. So text is measured by
// counting, and a report breaks into the same lines and pages on every computer and printer.

#include "platform/report/page.h"

namespace kesta {

constexpr double millimetresPerInch = 25.4;
constexpr double millimetresPerPoint = millimetresPerInch / 72;

double lineHeight(const PrintFont& font);
/// The width of one ASCII character.
double characterWidth(const PrintFont& font);
double textWidth(QStringView line, const PrintFont& font);

/// Breaks at line ends and where the width is used up, keeping words, figures and closing punctuation together.
QStringList wrapText(const QString& text, const PrintFont& font, double width);
/// The lines in which a text on a page is drawn.
QStringList linesOf(const PageText& text);
/// The place that one of those lines takes.
QRectF lineBox(const PageText& text, const QString& line, int index);

} // namespace kesta
