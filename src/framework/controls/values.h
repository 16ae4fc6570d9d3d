#pragma once

// How a field's value is shown and typed, the same in a form, a grid and a list.

#include "framework/controls/field.h"

class QFontMetrics;

namespace kesta {

class Site;

QString formatValue(const Site& site, const Field& field, const Value& value);
/// What the user typed as a value of the column, or what is wrong with it.
Outcome<Value> parseValue(const Site& site, const Field& field, const QString& text);
bool isFigure(const Field& field);
/// The decimals that a number box takes as it is typed: its own or the site's for its figure, and no finer than its
/// column keeps.
int typedDecimals(const Site& site, const Field& field);
/// The digits after the point of a number as typed or shown.
int decimalsIn(const QString& text);
/// How many characters the field is wide.
int charactersOf(const Field& field);
int pixelsFor(const QFontMetrics& metrics, int characters);

} // namespace kesta
