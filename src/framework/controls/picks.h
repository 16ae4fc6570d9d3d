#pragma once

// What a double click or F2 offers in a box: a code, a phrase, a date, a colour or a workbook.

#include "framework/controls/field.h"

#include <QColor>

namespace kesta {

class Site;

bool hasPick(const Field& field);
/// The icon shown inside the box; "" for a pick that is too common to be marked.
QString pickIcon(const Field& field);
/// The box's new value, or nothing if the user gave up.
std::optional<Value> pickValue(Screen& screen, const Field& field, const Value& now);

/// A phrase of that group or of the shared ones.
std::optional<QString> pickPhrase(Screen& screen, const QString& group, const QString& start = {});
std::optional<Date> pickDate(QWidget& parent, const Site& site, Date start);
std::optional<QColor> pickColour(QWidget& parent, const QColor& start);

/// A colour as the tables hold it: red + 256 × green + 65536 × blue.
QColor colourOf(Decimal number);
Decimal colourNumber(const QColor& colour);

} // namespace kesta
